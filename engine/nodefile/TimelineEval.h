// Values of timeline tracks at a frame: interpolation between key frames.
#pragma once

#include <cstddef>
#include <string>

#include "engine/nodefile/NodeFileData.h"

namespace engine {

struct TrackSample {
    float value[2] = {0, 0};
    bool flag = false;
    const std::string* picture = nullptr;  // points into the track
};

// The track's value shown at frame: numbers interpolate from a key to the
// next (eased by the earlier key); flags and pictures switch at their key.
// Before the first key the first value holds, after the last the last.
TrackSample sampleTrack(const TimelineTrack& track, int frame);
// The same, starting the key search where the last one ended: cursor is
// kept by the caller (0 at first) and updated, so a track played forward
// finds its keys without a search.
TrackSample sampleTrack(const TimelineTrack& track, int frame, std::size_t* cursor);

}  // namespace engine
