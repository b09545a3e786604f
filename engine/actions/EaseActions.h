// Easing: reshapes the timing of one tween.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Wraps a single tween (not a sequence): the wrapper runs for the tween's
// duration and feeds it an eased fraction.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The eased fraction for t in 0..1.
    virtual float ease(float t) const = 0;
    // Easing moves a change in time but keeps a wait a wait: an eased wait
    // lasts to the end of the wrapper.
    double secondsUntilChange() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Slow start and slow end: half of t^rate each side of the middle.
class EaseInOut : public ActionEase {
public:
    // Null when action is null.
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseInOut() = default;
    float rate_ = 1;
};

// Overshoots and settles like a spring; period in fractions of the duration.
class EaseElasticOut : public ActionEase {
public:
    // Null when action is null.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;

private:
    EaseElasticOut() = default;
    float period_ = 0.3f;
};

}  // namespace engine
