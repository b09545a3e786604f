// Particle-effect reading; docs/particles.md lists the keys.
#include "engine/io/ParticleConfig.h"

#include <cmath>

#include "engine/io/TextParse.h"

namespace engine {
namespace {

// Turns a parsed property list into a checked ParticleConfig. Text or a named file first becomes a
// plist tree, then one reader object looks up each key, converts it and writes it over the field's
// default, so missing keys leave defaults in place. Checks that span several fields, the derived
// emission rate and the colour clamping come after the plain reads because they need the finished
// values. The first problem stops the reading, and its message is the one the caller gets.
class Reader {
public:
    Reader(const PlistValue& root, std::string* error) : root_(root), error_(error) {}

    // Reads a number (integer, real, or a string holding one) if present.
    bool number(const char* key, float& out) {
        const PlistValue* v = root_.find(key);
        // A missing key is a success that leaves out untouched, so the caller's initial value
        // serves as the default.
        if (!v) return true;
        double d = 0;
        if (v->isNumber()) {
            d = v->asDouble();
        } else if (!(v->isString() && parseFinite(v->asString(), d))) {
            return fail(std::string("\"") + key + "\" is not a number");
        }
        // A float ends near 3.4e38, so this bound keeps the cast below in range and leaves
        // headroom for later arithmetic.
        if (std::fabs(d) > 1e30) return fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool color(const char* prefix, ParticleColor& c) {
        const std::string p = prefix;
        return number((p + "Red").c_str(), c.r) && number((p + "Green").c_str(), c.g) &&
               number((p + "Blue").c_str(), c.b) && number((p + "Alpha").c_str(), c.a);
    }
    bool blend(const char* key, BlendFactor& out) {
        // Starts from the current factor, so a missing key comes through the checks below
        // unchanged.
        float v = static_cast<float>(out);
        if (!number(key, v)) return false;
        // The range is tested before the cast because converting an out-of-range float to int is
        // undefined. For example, 770 is 0x0302 and gives SrcAlpha, while 5000 becomes -1 and is
        // refused.
        const int i = v >= 0 && v <= 0x0307 ? static_cast<int>(v) : -1;
        const bool known = i == 0 || i == 1 || (i >= 0x0300 && i <= 0x0307);
        // Comparing back catches fractions: 770.5 is cut to 770, which no longer equals the value
        // read.
        if (!known || static_cast<float>(i) != v) {
            return fail(std::string("\"") + key + "\" is not a known blend factor");
        }
        out = static_cast<BlendFactor>(i);
        return true;
    }
    bool fail(const std::string& message) {
        if (error_) *error_ = "particles: " + message;
        return false;
    }

private:
    const PlistValue& root_;
    std::string* error_;
};

void clampColor(ParticleColor& c) {
    auto unit = [](float& v) { v = std::fmin(1.f, std::fmax(0.f, v)); };
    unit(c.r);
    unit(c.g);
    unit(c.b);
    unit(c.a);
}

}  // namespace

std::optional<ParticleConfig> readParticleConfig(const PlistValue& root, std::string* error) {
    Reader r(root, error);
    if (!root.isDict()) {
        r.fail("the top level is not a dict");
        return std::nullopt;
    }
    ParticleConfig c;
    float emitterType = 0;
    // Checked before the other keys, so an unsupported emitter is reported as such and not through
    // some other key it holds.
    if (!r.number("emitterType", emitterType)) return std::nullopt;
    if (emitterType != 0) {
        r.fail("only gravity emitters (emitterType 0) are supported");
        return std::nullopt;
    }
    float maxParticles = 0;
    // The chain stops at the first key that fails, which keeps that key's message in error. The
    // limits on these values are checked further down.
    bool ok =
        r.number("maxParticles", maxParticles) && r.number("duration", c.duration) &&
        r.number("particleLifespan", c.lifespan) && r.number("particleLifespanVariance", c.lifespanVar) &&
        r.number("angle", c.angle) && r.number("angleVariance", c.angleVar) && r.number("speed", c.speed) &&
        r.number("speedVariance", c.speedVar) && r.number("gravityx", c.gravityX) &&
        r.number("gravityy", c.gravityY) && r.number("radialAcceleration", c.radialAccel) &&
        r.number("radialAccelVariance", c.radialAccelVar) &&
        r.number("tangentialAcceleration", c.tangentialAccel) &&
        r.number("tangentialAccelVariance", c.tangentialAccelVar) &&
        r.number("sourcePositionx", c.sourcePositionX) && r.number("sourcePositiony", c.sourcePositionY) &&
        r.number("sourcePositionVariancex", c.sourcePositionVarX) &&
        r.number("sourcePositionVariancey", c.sourcePositionVarY) &&
        r.number("startParticleSize", c.startSize) && r.number("startParticleSizeVariance", c.startSizeVar) &&
        r.number("finishParticleSize", c.finishSize) &&
        r.number("finishParticleSizeVariance", c.finishSizeVar) && r.color("startColor", c.startColor) &&
        r.color("startColorVariance", c.startColorVar) && r.color("finishColor", c.finishColor) &&
        r.color("finishColorVariance", c.finishColorVar) && r.number("rotationStart", c.rotationStart) &&
        r.number("rotationStartVariance", c.rotationStartVar) && r.number("rotationEnd", c.rotationEnd) &&
        r.number("rotationEndVariance", c.rotationEndVar) && r.blend("blendFuncSource", c.blendSource) &&
        r.blend("blendFuncDestination", c.blendDestination);
    if (!ok) return std::nullopt;
    // This must come before the cast to int, and it is made on the float as read. A fraction
    // inside the range is then dropped, so 50.7 gives 50 particles.
    if (maxParticles < 0 || maxParticles > kMaxParticlesLimit) {
        r.fail("maxParticles " + std::to_string(maxParticles) + " is outside 0 to " +
               std::to_string(kMaxParticlesLimit));
        return std::nullopt;
    }
    c.maxParticles = static_cast<int>(maxParticles);
    if (c.lifespan < 0 || c.lifespan + c.lifespanVar < 0 || c.lifespanVar < 0) {
        r.fail("particleLifespan and its variance must not be negative");
        return std::nullopt;
    }
    // Folds every negative duration into the one value that means endless: -5 becomes -1.
    if (c.duration < 0) c.duration = -1;
    // Designer tools write the rate only sometimes; without it the emitter
    // keeps the pool full: one particle per lifespan per slot.
    if (root.find("emissionRate")) {
        if (!r.number("emissionRate", c.emissionRate)) return std::nullopt;
        if (c.emissionRate < 0) c.emissionRate = 0;
    } else {
        // With 200 particles living 4 seconds the rate is 50 per second. A lifespan of zero gives
        // a rate of 0 instead of a division by zero. A rate present in the file, even 0, does not
        // reach this branch.
        c.emissionRate = c.lifespan > 0 ? static_cast<float>(c.maxParticles) / c.lifespan : 0;
    }
    clampColor(c.startColor);
    clampColor(c.startColorVar);
    clampColor(c.finishColor);
    clampColor(c.finishColorVar);
    if (const PlistValue* t = root.find("textureFileName")) c.textureFile = t->asString();
    if (error) error->clear();
    return c;
}

std::optional<ParticleConfig> parseParticleConfig(const std::string& xml, std::string* error) {
    auto root = parsePlist(xml, error);
    if (!root) return std::nullopt;
    return readParticleConfig(*root, error);
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& name, std::string* error) {
    auto root = loadPlist(name, error);
    if (!root) return std::nullopt;
    auto config = readParticleConfig(*root, error);
    // loadPlist has already put the name before its own messages, so only failures from
    // readParticleConfig need it added here.
    if (!config && error) *error = name + ": " + *error;
    return config;
}

}  // namespace engine
