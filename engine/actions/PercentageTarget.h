// Implemented by nodes that show a percentage (progress and loading bars),
// so progress actions can drive them.
#pragma once

namespace engine {

class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    // 0..100.
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
