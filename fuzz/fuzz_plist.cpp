// Fuzzes the property-list reader and the sheet and particle readers on top.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/ParticleConfig.h"
#include "engine/io/Plist.h"
#include "engine/io/SpriteSheet.h"

// Parses the bytes into one property tree, then runs the sheet reader and the particle reader over
// it independently, since the same tree may suit either. Refusing input is a normal outcome; an
// accepted result with values out of range aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto root = engine::parsePlist(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!root) {
        if (error.empty()) std::abort();
        return 0;
    }
    auto sheet = engine::readSpriteSheet(*root, &error);
    if (sheet) {
        // Empty frames pass, as a width or height of 0 is allowed.
        for (const auto& f : sheet->frames) {
            if (f.rect.size.width < 0 || f.rect.size.height < 0 || !std::isfinite(f.rect.origin.x))
                std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    auto fx = engine::readParticleConfig(*root, &error);
    if (fx) {
        // Both ends are allowed: 0 and kMaxParticlesLimit itself pass.
        if (fx->maxParticles < 0 || fx->maxParticles > engine::kMaxParticlesLimit) std::abort();
        if (!std::isfinite(fx->emissionRate) || fx->emissionRate < 0) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
