// Foreground/background tracking of the desktop window.
#include "platform/sdl/Lifecycle.h"

namespace velmora::desktop {

// True means the event was recognised, even if the foreground state stayed the same and nobody was
// called.
bool Lifecycle::handle(const SDL_Event& e) {
    if (!apply(e)) return false;
    update();
    return true;
}

// Stores the new state directly, so a later handle() compares against it: if a window loses focus
// here, gaining it through handle() calls onForeground_.
void Lifecycle::observe(const SDL_Event& e) {
    if (apply(e)) foreground_ = shown_ && !minimized_ && focused_ && !appSuspended_;
}

// Records the event in the four flags and leaves foreground_ to the callers, which combine them in
// their own way.
bool Lifecycle::apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                // Maximising a minimised window also brings it back on screen, so both events
                // clear the flag.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    shown_ = false;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    shown_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Focus only comes to a window on screen.
                    focused_ = true;
                    minimized_ = false;
                    shown_ = true;
                    break;
                default:
                    return false;
            }
            break;
        // The "will" and "did" events set the same flag, so the second of a pair changes nothing.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            appSuspended_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            appSuspended_ = false;
            break;
        default:
            return false;
    }
    return true;
}

void Lifecycle::update() {
    bool now = shown_ && !minimized_ && focused_ && !appSuspended_;
    // Minimising can send MINIMIZED and then FOCUS_LOST: the first turns now false and calls out,
    // the second finds false again and stops here.
    if (now == foreground_) return;
    // Stored before the call-back, so inForeground() already gives the new answer inside it.
    foreground_ = now;
    if (now) {
        if (onForeground_) onForeground_();
    } else if (onBackground_) {
        onBackground_();
    }
}

}  // namespace velmora::desktop
