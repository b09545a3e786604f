// Helpers every screen uses: scaling to the screen, time stamps, scrambled pictures, one-shot node files.
#include "services/My_Class.h"

#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/io/Scramble.h"
#include "engine/nodefile/NodePool.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 800.0f;

engine::Size visible() {
    return engine::Director::getInstance().getVisibleSize();
}

// The scaling line, the first time a calling line sees these ratios (main
// thread only, like every caller).
void logRatiosOnce(const char* callerFile, int callerLine, float sx, float sy) {
    if (!engine::isDebugLogEnabled()) return;
    char text[64];
    std::snprintf(text, sizeof text, "x:%f  y:%f", sx, sy);
    static std::set<std::string> seen;
    if (!seen.insert(std::string(callerFile) + ":" + std::to_string(callerLine) + " " + text).second) return;
    VDEBUG("%s", text);
}

}  // namespace

void My_Class::ScaleSprite(engine::Node* sprite) {
    engine::Size v = visible();
    float sx = v.width / kDesignWidth, sy = v.height / kDesignHeight;
    sprite->setScale(sx > sy ? sx : sy);
}

void My_Class::ScaleSpriteX(engine::Node* sprite, const char* callerFile, int callerLine) {
    engine::Size v = visible();
    float sx = v.width / kDesignWidth, sy = v.height / kDesignHeight;
    logRatiosOnce(callerFile, callerLine, sx, sy);
    sprite->setScaleX(sx);
}

void My_Class::ScaleSpriteXY(engine::Node* sprite, const char* callerFile, int callerLine) {
    engine::Size v = visible();
    float sx = v.width / kDesignWidth, sy = v.height / kDesignHeight;
    logRatiosOnce(callerFile, callerLine, sx, sy);
    sprite->setScaleX(sx);
    sprite->setScaleY(sy);
}

float My_Class::ConvertInt(float d) {
    engine::Size f = engine::Director::getInstance().getFrameSize();
    float rx = f.width / kDesignWidth, ry = f.height / kDesignHeight;
    VDEBUG("width:%f  height:%f", f.width, f.height);
    VDEBUG("x_:%f  y_:%f", rx, ry);
    if (rx < ry) return static_cast<float>(static_cast<double>(d) / 0.935);
    return d;
}

int My_Class::getLocationTime() {
    int64_t ms = engine::Director::getInstance().getWallMilliseconds();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return (local.tm_year + 1900) * 1000000 + (local.tm_mon + 1) * 10000 + local.tm_mday * 100 +
           local.tm_hour;
}

engine::Texture* My_Class::of_get_texture_decode(const std::string& name) {
    return engine::decodeScrambledTexture(name);
}

engine::Node* My_Class::RunCsbAction(engine::Node* parent, const std::string& file,
                                     const engine::Vec2& position, bool loop, int tag, float scale, int z,
                                     float rotation, const std::function<void(int)>& onFrame,
                                     const std::function<void(engine::Node*)>& onDone) {
    // Effects come and go by the dozen each turn: their trees are reused.
    engine::Node* node = engine::NodePool::instance().acquire(file);
    // The reader has logged why; an empty stand-in keeps the caller's
    // tag look-ups and its completion bookkeeping working.
    if (!node) node = engine::Node::create();
    node->setPosition(position);
    if (tag != 0) node->setTag(tag);
    if (scale != 1.0f) node->setScale(scale);
    parent->addChild(node, z);
    if (rotation != 0.0f) node->setRotation(rotation);

    engine::Timeline* timeline = engine::NodeReader::createTimeline(file);
    if (!timeline) {
        // Without a timeline the last frame never comes; hand the node back
        // on the next step so a one-shot effect still ends.
        if (onDone && !loop) node->runAction(engine::CallFunc::create([done = onDone, node] { done(node); }));
        return node;
    }
    timeline->gotoFrameAndPlay(0, loop);
    node->runAction(timeline);
    if (onFrame) timeline->setFrameEventCallFunc(onFrame);
    if (onDone) timeline->setLastFrameCallFunc([done = onDone, node] { done(node); });
    return node;
}
