// Particle-effect ".plist" files (the gravity emitter subset) as plain data.
#pragma once

#include <optional>
#include <string>

#include "engine/io/Plist.h"

namespace engine {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // each 0 to 1
};

// Blend factors, with the values the files store (OpenGL's numbers).
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

// One emitter. Angles in degrees (0 points right, counter-clockwise),
// distances in points, times in seconds, colours 0 to 1. Each "Var" is the
// half-width of the random range around its value.
struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // -1: emits for ever
    float lifespan = 0, lifespanVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float sourcePositionX = 0, sourcePositionY = 0;
    float sourcePositionVarX = 0, sourcePositionVarY = 0;
    float startSize = 0, startSizeVar = 0;
    float finishSize = -1, finishSizeVar = 0;  // -1: keeps the start size
    ParticleColor startColor, startColorVar, finishColor, finishColorVar;
    float rotationStart = 0, rotationStartVar = 0;
    float rotationEnd = 0, rotationEndVar = 0;
    float emissionRate = 0;  // particles per second
    BlendFactor blendSource = BlendFactor::One;
    BlendFactor blendDestination = BlendFactor::OneMinusSrcAlpha;
    std::string textureFile;  // a bare name, resolved through the search paths
};

constexpr int kMaxParticlesLimit = 100000;

// Reads an effect from plist text or an already parsed plist; nothing with
// *error set on a broken file or a feature outside the subset.
std::optional<ParticleConfig> parseParticleConfig(const std::string& xml, std::string* error);
std::optional<ParticleConfig> readParticleConfig(const PlistValue& root, std::string* error);
// Loads an effect through the search paths.
std::optional<ParticleConfig> loadParticleConfig(const std::string& name, std::string* error);

}  // namespace engine
