// libFuzzer target for the JSON readers of node files, skeletons and atlases.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nodefile/NodeFileData.h"
#include "engine/nodefile/TimelineEval.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

// A fixed atlas so skeleton inputs can name regions.
const engine::AtlasData& atlas() {
    static engine::AtlasData a = [] {
        engine::AtlasData d;
        d.page = "p.png";
        d.regions["box"] = engine::AtlasRegion{engine::Rect(0, 0, 8, 8), false};
        d.regions["lid"] = engine::AtlasRegion{engine::Rect(8, 0, 8, 4), true};
        return d;
    }();
    return a;
}

void nodeFile(std::string_view text) {
    std::string error;
    auto data = engine::parseNodeFile(text, "fuzz.csb", &error);
    if (!data || !data->timeline) return;
    // Sampling must hold for every frame a parsed timeline can show.
    for (const auto& track : data->timeline->tracks) {
        engine::sampleTrack(track, 0);
        engine::sampleTrack(track, data->timeline->duration / 2);
        engine::sampleTrack(track, data->timeline->duration);
        engine::sampleTrack(track, track.keys.back().frame + 1);
    }
}

void skeleton(std::string_view text) {
    std::string error;
    engine::parseAtlas(text, "fuzz.atlas", &error);
    auto data = engine::parseSkeleton(text, "fuzz.json", 1.5f, atlas(), &error);
    if (!data) return;
    engine::AnimationState state(&*data);
    engine::SkeletonPose pose;
    int track = 0;
    for (const auto& [name, anim] : data->animations) {
        (void)anim;
        state.setAnimation(track % 3, name, track % 2 == 0);
        state.addAnimation(track % 3, name, false, 0.1f);
        ++track;
    }
    state.setCompleteListener([&state](int t, int) {
        if (t == 1) state.clearTrack(2);
    });
    for (int i = 0; i < 8; ++i) {
        state.update(0.37f);
        state.apply(pose);
        pose.computeWorld(*data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Both readers see every input, so plain files serve as seeds.
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    nodeFile(text);
    skeleton(text);
    return 0;
}
