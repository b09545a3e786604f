// Particle emission, motion (gravity, radial and tangential acceleration) and drawing.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/ParticleConfigCache.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

namespace {

// Copies an effect's settings into an emitter, steps its particles and turns them into quads. Each
// update first emits into particles_ and then ages and moves what is there, so a newborn loses the
// dt of its first frame too. stopSystem ends emission only; the living run out through the same
// update, which may then take the node off its parent. draw changes nothing in the particles. A
// seed repeats its results only while addParticle keeps the number and order of its random draws.
constexpr float kPi = 3.14159265358979f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleSystem::ParticleSystem() {
    anchor_ = Vec2(0.5f, 0.5f);
}

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    std::string error;
    auto config = loadCachedParticleConfig(plist, &error);
    if (!config) {
        VLOG("ParticleSystem: cannot load \"%s\": %s", plist.c_str(), error.c_str());
        return nullptr;
    }
    return createWithConfig(*config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    // Clamped before it is used: the rate below derives from it (100 particles over a 2 s lifespan
    // give 50 a second), and update() casts it to an unsigned size, where a negative would turn
    // huge.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
    // Effects that give no rate keep the pool full over one lifespan.
    if (config_.emissionRate <= 0 && config_.lifespan > 0)
        config_.emissionRate = static_cast<float>(config_.maxParticles) / config_.lifespan;
    // The 4096 bounds the first allocation, not the pool; larger pools grow as particles arrive.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 4096)));
    if (!config_.textureFile.empty()) texture_ = TextureCache::instance().addImage(config_.textureFile);
    setPosition(Vec2(config_.sourcePositionX, config_.sourcePositionY));
    return true;
}

void ParticleSystem::setSeed(uint32_t seed) {
    rng_.seed(seed);
}

// Output 0 maps to -1 and 4294967295 to 1. The division runs in double, as a float cannot hold
// every 32-bit value.
float ParticleSystem::random11() {
    // Our own mapping of the generator's output, so the sequence is the
    // same with every standard library.
    return static_cast<float>(static_cast<double>(rng_()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// cleanup() drops a node's schedules, so a system that was removed and added again needs this call
// to move.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::addParticle(const Vec2& worldOrigin) {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVar * random11());
    p.pos = Vec2(c.sourcePositionVarX * random11(), c.sourcePositionVarY * random11());
    p.startWorld = worldOrigin;
    const ParticleColor* from[2] = {&c.startColor, &c.finishColor};
    const ParticleColor* var[2] = {&c.startColorVar, &c.finishColorVar};
    float rgba[2][4];
    for (int k = 0; k < 2; ++k) {
        rgba[k][0] = clamp01(from[k]->r + var[k]->r * random11());
        rgba[k][1] = clamp01(from[k]->g + var[k]->g * random11());
        rgba[k][2] = clamp01(from[k]->b + var[k]->b * random11());
        rgba[k][3] = clamp01(from[k]->a + var[k]->a * random11());
    }
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // A negative finishSize keeps the start size, so deltaSize becomes 0. It also skips one random
    // draw, alike for every particle of the config.
    float endSize =
        c.finishSize < 0 ? startSize : std::max(0.0f, c.finishSize + c.finishSizeVar * random11());
    float startRot = c.rotationStart + c.rotationStartVar * random11();
    float endRot = c.rotationEnd + c.rotationEndVar * random11();
    // Degrees become radians, counter-clockwise from the x axis: 90 with speed 100 gives a
    // velocity of about (0, 100).
    float angle = (c.angle + c.angleVar * random11()) * kPi / 180;
    float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    // Tested after all the draws, so a particle born dead uses up as many random values as a
    // living one. It also guards the division below.
    if (p.timeToLive <= 0) return;
    float inv = 1 / p.timeToLive;
    for (int i = 0; i < 4; ++i) {
        p.color[i] = rgba[0][i];
        p.deltaColor[i] = (rgba[1][i] - rgba[0][i]) * inv;
    }
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = startRot;
    p.deltaRotation = (endRot - startRot) * inv;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    // Removal from the parent at the end may drop the last other reference while this method still
    // runs.
    RefPtr<ParticleSystem> keep(this);
    if (active_ && config_.emissionRate > 0) {
        // Seconds per particle, despite the name. At 50 a second it is 0.02: with dt 1/60 the
        // first frame emits none, the second emits one and carries about 0.013 over.
        const float rate = 1.0f / config_.emissionRate;
        const std::size_t pool = static_cast<std::size_t>(config_.maxParticles);
        if (particles_.size() < pool) emitCounter_ += dt;
        // Particles born dead (no life left) take no room in the pool, so the
        // attempts are bounded as well: at a huge rate the counter would
        // otherwise stop shrinking and the frame never end.
        std::size_t attempts = 0;
        // The node stays where it is while it emits: its world origin is
        // worked out once for all the particles of the frame.
        std::optional<Vec2> origin;
        while (particles_.size() < pool && emitCounter_ > rate && attempts < pool) {
            // Undrawn particles make the same draws but need no origin.
            if (!origin) origin = drawn_ ? convertToWorldSpace(Vec2()) : Vec2();
            addParticle(*origin);
            emitCounter_ -= rate;
            ++attempts;
        }
        // Time left over is dropped when the pool is full; otherwise the first free places would
        // be filled by a burst.
        if (particles_.size() >= pool || attempts == pool) emitCounter_ = 0;
    }
    if (active_) {
        elapsed_ += dt;
        // Emission ran above, so the frame that reaches the duration still emits. A negative
        // duration never ends by time.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays put, so that the moved one gets its turn
            // in this frame. Drawing order may change.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (!drawn_) {
            ++i;
            continue;
        }
        Vec2 radial;
        float len = p.pos.length();
        // On the emission point there is no outward direction, and dividing by a length of 0 would
        // turn the position into NaN for good.
        if (len > 0) radial = p.pos / len;
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel +
                     Vec2(config_.gravityX, config_.gravityY);
        // Velocity changes first and the position uses the new value; swapping the two lines would
        // alter every path.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        for (int k = 0; k < 4; ++k) p.color[k] += p.deltaColor[k] * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParentAndCleanup(true);
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (particles_.empty()) return;
    AffineTransform toNode = world.inverse();
    Color3B tint = getDisplayedColor();
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        // Maps the birth origin into the node's present space, so that world.apply below cancels
        // the emitter's movement. Born at x 100 with the emitter now at 130, unscaled, the offset
        // is -30 and the quad lands around 100 again.
        if (positionType_ == PositionType::FREE) centre += toNode.apply(p.startWorld);
        float half = p.size / 2;
        // Particle rotation turns clockwise, as node rotation does.
        float rad = -p.rotation * kPi / 180;
        float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        // Counter-clockwise from bottom left, with half the size already in cs and sn: size 10
        // unturned gives (-5,-5), (5,-5), (5,5), (-5,5). The uv order below must match.
        const Vec2 corner[4] = {Vec2(-cs + sn, -sn - cs), Vec2(cs + sn, sn - cs), Vec2(cs - sn, sn + cs),
                                Vec2(-cs - sn, -sn + cs)};
        const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
        Color4B color(static_cast<uint8_t>(byte(p.color[0]) * tint.r / 255),
                      static_cast<uint8_t>(byte(p.color[1]) * tint.g / 255),
                      static_cast<uint8_t>(byte(p.color[2]) * tint.b / 255),
                      static_cast<uint8_t>(byte(p.color[3]) * displayedOpacity / 255));
        Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k].position = world.apply(centre + corner[k]);
            quad[k].uv = uv[k];
            quad[k].color = color;
        }
        queue.addQuad(texture_.get(), quad);
    }
}

}  // namespace engine
