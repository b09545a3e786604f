// The art set's colours: one hue per fruit kind and the shared interface tones.
#pragma once

#include "tools/assetgen/art/Canvas.h"

namespace assetgen::art {

// Fruit kinds 1..10: strawberry, orange, blueberry, apple, grape, lemon, cherry, star fruit, coconut,
// watermelon. Index 0 is unused.
inline Rgb fruitColor(int kind) {
    static const uint32_t colors[11] = {0xffffff, 0xff3b52, 0xff9420, 0x3f7bff, 0x4fcf3c, 0xa556f0,
                                        0xffd21f, 0xff5cb8, 0x22c8dc, 0xa8703f, 0x2f9f58};
    return hex(colors[(kind >= 1 && kind <= 10) ? kind : 0]);
}

namespace ui {
inline Rgb outline() {
    return hex(0x7a3b1c);
}  // warm brown used for text outlines and frame edges
inline Rgb cream() {
    return hex(0xfff6e3);
}  // dialog paper
inline Rgb candy() {
    return hex(0xff7eb0);
}  // frame pink
inline Rgb mint() {
    return hex(0x5fd6a8);
}
inline Rgb sky() {
    return hex(0x5cb8ff);
}
inline Rgb gold() {
    return hex(0xffc629);
}
inline Rgb grape() {
    return hex(0xa66cff);
}
inline Rgb coral() {
    return hex(0xff6b5e);
}
inline Rgb green() {
    return hex(0x4fc83a);
}
inline Rgb grey() {
    return hex(0xa9aebb);
}
}  // namespace ui

}  // namespace assetgen::art
