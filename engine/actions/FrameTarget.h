// Implemented by nodes that show one picture frame out of many (sprites),
// so frame animations can drive them.
#pragma once

namespace engine {

class Ref;

class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    // The frame shown now (may be null).
    virtual Ref* currentDisplayFrame() const = 0;
    // Shows frame (one of the frames of an animation).
    virtual void showDisplayFrame(Ref* frame) = 0;
};

}  // namespace engine
