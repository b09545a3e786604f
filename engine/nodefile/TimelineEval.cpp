// Key-frame interpolation for node-file timelines.
#include "engine/nodefile/TimelineEval.h"

#include <algorithm>

namespace engine {

TrackSample sampleTrack(const TimelineTrack& track, int frame) {
    TrackSample s;
    const auto& keys = track.keys;
    // First key whose frame is after `frame`.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& at = next == keys.begin() ? keys.front() : *(next - 1);
    s.flag = at.flag;
    s.picture = &at.picture;
    s.value[0] = at.value[0];
    s.value[1] = at.value[1];
    if (next != keys.begin() && next != keys.end()) {
        const TimelineKey& to = *next;
        float t = static_cast<float>(frame - at.frame) / static_cast<float>(to.frame - at.frame);
        t = applyEase(at.ease, t);
        for (int i = 0; i < 2; ++i) s.value[i] = at.value[i] + (to.value[i] - at.value[i]) * t;
    }
    return s;
}

}  // namespace engine
