// Tweens of a percentage on progress and loading bars.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class PercentageTarget;

// From the target's current percentage to percent. A target that is not a
// PercentageTarget is left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo() = default;
    PercentageTarget* bar_ = nullptr;
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo() = default;
    PercentageTarget* bar_ = nullptr;
    float from_ = 0, to_ = 0;
};

}  // namespace engine
