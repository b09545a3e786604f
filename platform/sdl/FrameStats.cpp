// Frame statistics for --stats.
#include "platform/sdl/FrameStats.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::desktop {

// Takes v by value, so sorting leaves the caller's order alone. For 10 values, p = 0.5 gives rank
// 5 (index 4) and p = 0.99 gives rank 10 (index 9); the clamp turns rank 0, from p = 0, into the
// smallest value.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(std::max<std::size_t>(rank, 1), v.size()) - 1];
}

void FrameStats::add(double now, const FrameWork& work, int drawCalls, bool waited, double redrawn) {
    // A negative start means no pass has been seen yet, so now must not be negative.
    if (spanStart_ < 0) spanStart_ = now;
    ++passes_;
    if (waited) lastDrawn_ = -1;
    update_ += work.update;
    // Passes that draw nothing still count in the update average, which is per pass; render and
    // present are averaged per frame drawn.
    if (!work.drew) return;
    ++drawn_;
    render_ += work.render;
    present_ += work.present;
    redrawn_ += redrawn;
    drawCalls_ = drawCalls;
    if (lastDrawn_ >= 0) intervals_.push_back(now - lastDrawn_);
    lastDrawn_ = now;
}

std::string FrameStats::reportIfDue(double now, double rssMiB) {
    if (spanStart_ < 0 || now - spanStart_ < 1.0) return "";
    double span = now - spanStart_;
    // Turns summed seconds into milliseconds per frame, and gives 0 for a span with no frame
    // drawn.
    auto perFrame = [this](double total) { return drawn_ ? 1000 * total / drawn_ : 0.0; };
    char line[256];
    std::snprintf(
        line, sizeof line,
        "stats: fps %.1f interval-median %.2f ms interval-p99 %.2f ms update %.3f ms render %.3f ms "
        "present %.3f ms draw-calls %d redrawn %.1f %% rss %.1f MiB",
        drawn_ / span, 1000 * percentile(intervals_, 0.5), 1000 * percentile(intervals_, 0.99),
        passes_ ? 1000 * update_ / passes_ : 0.0, perFrame(render_), perFrame(present_), drawCalls_,
        drawn_ ? 100 * redrawn_ / drawn_ : 0.0, rssMiB);
    // The span restarts but lastDrawn_ stays, so the interval that crosses the report is counted
    // in the next span.
    spanStart_ = now;
    intervals_.clear();
    drawn_ = passes_ = 0;
    update_ = render_ = present_ = redrawn_ = 0;
    return line;
}

double residentMiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    // The second field of statm is the resident size in pages, hence the page size below.
    int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace velmora::desktop
