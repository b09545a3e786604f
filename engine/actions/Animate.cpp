// Frame animations.
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/FrameTarget.h"
#include "engine/scene/Node.h"

namespace engine {

// Turns running time into picture changes. Animate takes its length from the Animation's frames,
// delay and loops, and update maps its fraction onto one slot among frames x loops, calling the
// target only when the slot changes. startWithTarget must come first, as it finds the node's
// FrameTarget side and remembers the picture to restore.
Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (Ref* f : frames) a->addFrame(f);
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

void Animation::addFrame(Ref* frame) {
    if (frame) frames_.pushBack(frame);
}

float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    // The length is fixed here, while update reads frames and loops afresh, so later changes to
    // the animation alter the pace but not the length.
    a->initWithDuration(animation->getDuration());
    a->animation_ = animation;
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    frameTarget_ = dynamic_cast<FrameTarget*>(target);
    original_ = frameTarget_ ? frameTarget_->currentDisplayFrame() : nullptr;
    shown_ = -1;
}

void Animate::stop() {
    // Restoring comes before the pointers are cleared; a second stop finds frameTarget_ null and
    // does nothing here.
    if (target_ && frameTarget_ && animation_->getRestoreOriginalFrame() && original_)
        frameTarget_->showDisplayFrame(original_.get());
    frameTarget_ = nullptr;
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!target_ || !frameTarget_) return;
    const auto& frames = animation_->getFrames();
    long count = static_cast<long>(frames.size());
    long total = count * static_cast<long>(animation_->getLoops());
    if (total == 0) return;
    // Which frame slot t falls in; the last one holds to the end.
    long slot = static_cast<long>(std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(total)));
    // At t = 1 the slot is one too high: 4 frames x 2 loops give 8, cut to 7, which shows frame 7
    // % 4 = 3.
    slot = std::min(slot, total - 1);
    if (slot == shown_) return;
    shown_ = slot;
    frameTarget_->showDisplayFrame(frames[static_cast<std::size_t>(slot % count)]);
}

}  // namespace engine
