// How big the desktop window opens.
#pragma once

#include <SDL.h>

namespace velmora::desktop {

struct WindowSize {
    int width, height;
};

// A frame of frameW x frameH, shrunk (never enlarged) with its aspect kept
// until it fits in 95% of the usable display area.
WindowSize windowSizeFor(int frameW, int frameH, const SDL_Rect& usable);

}  // namespace velmora::desktop
