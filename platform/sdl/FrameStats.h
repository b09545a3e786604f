// The --stats line: once a second, frame rate, frame-interval median and
// 99th percentile, work per frame, draw calls and memory.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/FrameLoop.h"

namespace velmora::desktop {

// The nearest-rank percentile p (0..1) of v: the smallest value with at
// least p of them at or below it; 0 for none.
double percentile(std::vector<double> v, double p);

class FrameStats {
public:
    // Records a pass that ended at time now (seconds, steady clock). waited:
    // the pass began by sleeping for input, as the loop does while nothing
    // moves; the gap from the frame before is then no frame interval.
    // redrawn: the share of the frame's pixels that frame drew (0..1).
    void add(double now, const FrameWork& work, int drawCalls, bool waited = false, double redrawn = 1.0);
    // Once at least a second has passed since the last report (or the
    // first pass), the line for that span, and the span restarts; else "".
    std::string reportIfDue(double now, double rssMiB);

private:
    double spanStart_ = -1;
    double lastDrawn_ = -1;
    std::vector<double> intervals_;  // between frames drawn, seconds
    int drawn_ = 0;
    int passes_ = 0;
    double update_ = 0, render_ = 0, present_ = 0;
    int drawCalls_ = 0;
    double redrawn_ = 0;
};

// The process's resident memory now, in MiB (0 where unknown).
double residentMiB();

}  // namespace velmora::desktop
