// Fuzzes loading a skeleton as the engine does (skeleton and atlas files) and playing its animations.
// Input: the skeleton file, a NUL, the atlas file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/scene/RenderQueue.h"
#include "engine/skeleton/SkeletonAnimation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto [skeletonText, atlasText] = fuzz::splitAtNul(fuzz::asText(data, size));
    fuzz::writeScratchFile("fuzz.json", skeletonText);
    fuzz::writeScratchFile("fuzz.atlas", atlasText);
    // The atlas the skeleton names (a real one of the tree, or fuzz.atlas by default).
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithFile("fuzz.json", 1.5f);
    if (skeleton) {
        std::vector<std::string> names;
        for (const auto& [name, animation] : skeleton->getData().animations) names.push_back(name);
        skeleton->setCompleteListener([skeleton](int track, int) {
            if (track == 1) skeleton->clearTrack(2);
        });
        for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
            const int track = static_cast<int>(i % 3);
            skeleton->setAnimation(track, names[i], i % 2 == 0);
            skeleton->addAnimation(track, names[(i + 1) % names.size()], false, 0.1f);
        }
        skeleton->setAnimation(0, "", false);  // unknown names are refused, not played
        engine::RenderQueue queue;
        for (int frame = 0; frame < 10; ++frame) {
            skeleton->update(0.37f);
            if (frame % 3 == 2) skeleton->draw(queue, engine::AffineTransform::identity(), 255);
        }
        skeleton->clearTracks();
        skeleton->update(0.1f);
    }
    engine::SkeletonAnimation::purgeCache();
    fuzz::endInput();
    return 0;
}
