// libFuzzer target for the node-file reader and timeline sampling (skeletons and atlases: fuzz_skeleton).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nodefile/NodeFileData.h"
#include "engine/nodefile/TimelineEval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto data = engine::parseNodeFile(text, "fuzz.csb", &error);
    if (!data || !data->timeline) return 0;
    // Sampling must hold for every frame a parsed timeline can show.
    for (const auto& track : data->timeline->tracks) {
        engine::sampleTrack(track, 0);
        engine::sampleTrack(track, data->timeline->duration / 2);
        engine::sampleTrack(track, data->timeline->duration);
        engine::sampleTrack(track, track.keys.back().frame + 1);
    }
    return 0;
}
