// How steady frames can be at all on this display: a window the size of the
// game's, on SDL's software renderer as the game opens it, where each frame
// only changes one band and is shown at its deadline with the game's own
// pacing (fixed grid, precise sleep). Intervals are taken between the
// returns of SDL_RenderPresent, as a frame counter preloaded into the game
// takes them, so what is left is the present's own cost and its spread (the
// copy to the display server and the round trip to it).
//
//   bench_desktop_present_floor [--frames N] [--size WxH]
//
// Prints the interval's percentiles and the present's duration, in ms.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/FramePacer.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/RendererChoice.h"

using namespace velmora::desktop;

int main(int argc, char** argv) {
    int frames = 1200, width = 480, height = 800;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) {
            frames = std::max(10, std::atoi(argv[i + 1]));
        } else if (!std::strcmp(argv[i], "--size") &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
        } else {
            std::fprintf(stderr, "bench_desktop_present_floor: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_desktop_present_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("present floor", 0, 0, width, height, 0);
    SDL_Renderer* renderer = window ? createSoftwareRenderer(window, "present floor") : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_desktop_present_floor: %s\n", SDL_GetError());
        return 1;
    }
    tightenTimerSlack();
    const double interval = 1.0 / 60;
    std::vector<double> ends, durations;
    double due = monotonicSeconds() + 0.2;
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // A band that moves down the window: a frame that changes, as in play.
        SDL_SetRenderDrawColor(renderer, Uint8(i * 7), 90, 160, 255);
        SDL_Rect band{0, (i * 11) % height, width, height / 8};
        SDL_RenderFillRect(renderer, &band);
        sleepUntil(due);
        double start = monotonicSeconds();
        SDL_RenderPresent(renderer);
        double end = monotonicSeconds();
        ends.push_back(end);
        durations.push_back((end - start) * 1000);
        due += interval;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ends.size(); ++i) intervals.push_back((ends[i] - ends[i - 1]) * 1000);
    std::printf(
        "present floor %dx%d, %d frames: interval ms p1 %.3f median %.3f p99 %.3f max %.3f; "
        "present ms median %.3f p99 %.3f\n",
        width, height, frames, percentile(intervals, 0.01), percentile(intervals, 0.5),
        percentile(intervals, 0.99), percentile(intervals, 1.0), percentile(durations, 0.5),
        percentile(durations, 0.99));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
