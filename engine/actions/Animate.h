// Frame animation: a list of pictures shown one after another.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefVector.h"

namespace engine {

class FrameTarget;

// The frames (any Ref the target understands, e.g. sprite frames), the time
// each is shown, the number of loops and whether the picture the target
// showed before comes back at the end.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1);

    void addFrame(Ref* frame);
    const RefVector<Ref>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    // Frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;
    RefVector<Ref> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Runs an animation on a FrameTarget node (others are left alone). Frame i
// of a loop shows from i x delay; the last frame stays up to the end.
class Animate : public ActionInterval {
public:
    // Null when animation is null.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    Animate() = default;
    RefPtr<Animation> animation_;
    FrameTarget* frameTarget_ = nullptr;
    RefPtr<Ref> original_;
    long shown_ = -1;  // index into frames x loops, -1 before the first
};

}  // namespace engine
