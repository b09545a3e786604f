// A gravity-mode particle emitter drawn as textured quads; deterministic for a given seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/ParticleConfig.h"
#include "engine/io/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Where particles live once emitted: FREE leaves them in the world
    // where they were born when the emitter moves; RELATIVE moves them with it.
    enum class PositionType { FREE, RELATIVE };

    static constexpr uint32_t kDefaultSeed = 20240611u;

    // From a ".plist" effect; null (logged) when it cannot be read.
    static ParticleSystem* create(const std::string& plist);
    // The node's position starts at the config's source position; particles
    // are emitted around the node's origin.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem();
    bool initWithConfig(const ParticleConfig& config);

    // Whether anything draws particles (on at start). A run that never
    // draws (the bot's plays) turns it off: emitters then keep the number of
    // their particles and their lives exactly (the same random draws in the
    // same order, so they end and auto-remove on the same frames), but not
    // where particles are or how they look. For every emitter of the process.
    static void setDrawn(bool drawn) { drawn_ = drawn; }
    static bool isDrawn() { return drawn_; }

    // Restarts the random sequence (also for the particles to come).
    void setSeed(uint32_t seed);
    // Starts emitting again from nothing (elapsed time and particles cleared).
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Removed from the parent (with clean-up) once stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) {
        Redraw::request();
        texture_ = texture;
    }

    struct Particle {
        Vec2 pos;         // from the emission point, node units
        Vec2 startWorld;  // world point of the node's origin at emission
        Vec2 dir;         // velocity
        float radialAccel = 0, tangentialAccel = 0;
        float color[4] = {0, 0, 0, 0}, deltaColor[4] = {0, 0, 0, 0};
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    // Advances the simulation (called every frame while in the running scene).
    void update(float dt) override;
    void onEnter() override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    float random11();  // uniform in [-1, 1]
    // One new particle; worldOrigin is the node's origin in the world now.
    void addParticle(const Vec2& worldOrigin);

    inline static bool drawn_ = true;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{kDefaultSeed};
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::FREE;
};

}  // namespace engine
