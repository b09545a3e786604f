// Fuzzes particle effects as the engine runs them: created from the ".plist" file, stepped, drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/io/ParticleConfig.h"
#include "engine/io/ParticleConfigCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/RenderQueue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::asText(data, size));
    fuzz::writeScratchFile("fuzz.plist", text);
    engine::ParticleSystem* fx = engine::ParticleSystem::create("fuzz.plist");
    std::string error;
    const bool readable = engine::parseParticleConfig(text, &error).has_value();
    if ((fx != nullptr) != readable) std::abort();  // the file alone decides
    if (fx) {
        fx->setSeed(12345);
        // One queue for the process, as a frame loop keeps one: its vertex
        // memory is reused instead of taken and faulted in for every input.
        static engine::RenderQueue queue;
        queue.clear();
        for (int frame = 0; frame < 24; ++frame) {
            fx->update(1.0f / 30.0f);
            if (fx->getParticleCount() > static_cast<std::size_t>(fx->getConfig().maxParticles)) std::abort();
            if (frame % 8 == 7) fx->draw(queue, engine::AffineTransform::identity(), 255);
        }
        fx->stopSystem();
        fx->update(1.0f / 30.0f);
    }
    // Each input is a new file under the same name: nothing parsed is kept
    // from one to the next, and what an input takes it gives back.
    engine::purgeParticleConfigs();
    fuzz::endInput();
    return 0;
}
