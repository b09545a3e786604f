// Window size from the frame and the usable display bounds.
#include "platform/sdl/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace velmora::desktop {

WindowSize windowSizeFor(int frameW, int frameH, const SDL_Rect& usable) {
    // The margin leaves room for the title bar the usable bounds still include.
    double s = 1.0;
    if (usable.w > 0 && usable.h > 0) s = std::min({1.0, 0.95 * usable.w / frameW, 0.95 * usable.h / frameH});
    return {std::max(1, static_cast<int>(std::floor(frameW * s))),
            std::max(1, static_cast<int>(std::floor(frameH * s)))};
}

}  // namespace velmora::desktop
