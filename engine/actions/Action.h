// Base classes of actions: things a node runs over time, stepped with the
// frame's elapsed time and passing on what they did not use.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to target and resets it to its beginning.
    virtual void startWithTarget(Node* target);
    // Detaches the action from its target; a stopped action does nothing more.
    virtual void stop();
    // Advances by dt seconds. Returns true once the action has finished and
    // leaves in dt the part of it that was not needed (to be given to
    // whatever comes next); returns false and sets dt to 0 otherwise.
    virtual bool step(float& dt) = 0;
    // Seconds from now until a step may change what the target shows, or
    // end the action: 0 when the next step may (the default), the time left
    // while it only waits, infinity while it waits for something other than
    // time. A frame loop may sleep that long.
    virtual double secondsUntilChange() const { return 0; }
    // Whether the last step finished the action.
    bool isDone() const { return done_; }
    // The node it runs on; null before it starts and once stopped.
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
    bool done_ = false;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

// An action that happens at once and takes no time.
class ActionInstant : public FiniteTimeAction {
public:
    bool step(float& dt) override;

protected:
    // Does the action's one thing.
    virtual void execute() = 0;
};

// An action spread over its duration; subclasses describe it by update(t).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool step(float& dt) override;
    // Applies the state at fraction t of the duration (0 start, 1 end).
    // Eased actions may pass values slightly outside 0..1.
    virtual void update(float t) = 0;
    // Seconds run so far.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Seconds left until the end.
    double secondsLeft() const;

protected:
    bool initWithDuration(float duration);
    // Kept in double so that long runs of frame times add up without drift.
    double elapsed_ = 0;
};

}  // namespace engine
