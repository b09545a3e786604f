// The quadratic ease curves that timelines and skeleton animations share: t in 0..1 shaped.
#pragma once

namespace engine {

inline float easeInQuad(float t) {
    return t * t;
}
inline float easeOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
inline float easeInOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

}  // namespace engine
