// Key-frame interpolation for node-file timelines.
#include "engine/nodefile/TimelineEval.h"

#include <algorithm>

namespace engine {

namespace {

// Keys looked at one by one past the cursor before searching the rest.
constexpr std::size_t kForwardSteps = 4;

// The index of the first key whose frame is after frame, from a guess.
std::size_t nextKey(const std::vector<TimelineKey>& keys, int frame, std::size_t guess) {
    std::size_t n = guess <= keys.size() ? guess : 0;
    if (n > 0 && keys[n - 1].frame > frame) n = 0;  // played back (a loop, a jump)
    for (std::size_t steps = 0; n < keys.size() && keys[n].frame <= frame; ++n)
        if (++steps > kForwardSteps) {
            auto after = [](int f, const TimelineKey& k) { return f < k.frame; };
            return static_cast<std::size_t>(
                std::upper_bound(keys.begin() + static_cast<std::ptrdiff_t>(n), keys.end(), frame, after) -
                keys.begin());
        }
    return n;
}

}  // namespace

TrackSample sampleTrack(const TimelineTrack& track, int frame) {
    std::size_t cursor = 0;
    return sampleTrack(track, frame, &cursor);
}

TrackSample sampleTrack(const TimelineTrack& track, int frame, std::size_t* cursor) {
    TrackSample s;
    const auto& keys = track.keys;
    const std::size_t n = nextKey(keys, frame, *cursor);
    *cursor = n;
    const TimelineKey& at = n == 0 ? keys.front() : keys[n - 1];
    s.flag = at.flag;
    s.picture = &at.picture;
    s.value[0] = at.value[0];
    s.value[1] = at.value[1];
    if (n != 0 && n != keys.size()) {
        const TimelineKey& to = keys[n];
        float t = static_cast<float>(frame - at.frame) / static_cast<float>(to.frame - at.frame);
        t = applyEase(at.ease, t);
        for (int i = 0; i < 2; ++i) s.value[i] = at.value[i] + (to.value[i] - at.value[i]) * t;
    }
    return s;
}

}  // namespace engine
