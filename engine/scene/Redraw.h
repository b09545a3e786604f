// The engine-wide "something on screen may have changed" flag: node setters,
// the action manager, the scheduler and input raise it; the platform clears
// it when it has presented a frame and skips drawing while it stays down.
#pragma once

namespace engine {

class Redraw {
public:
    // Something that shows changed (or may have): draw the next frame.
    static void request() { pending_ = true; }
    // Whether anything changed since the last markDrawn.
    static bool pending() { return pending_; }
    // The platform has shown everything up to now.
    static void markDrawn() { pending_ = false; }

private:
    // Main thread only. Starts raised: nothing has been shown yet.
    inline static bool pending_ = true;
};

}  // namespace engine
