// Window state changes turned into background and foreground calls.
#pragma once

#include <SDL.h>

#include <functional>

namespace velmora::desktop {

// The application is in the foreground while its window is shown, not
// minimised and focused; it hears about each change of that once, however
// many SDL events one change brings (minimising also loses focus, restoring
// also regains it). SDL's mobile app events count too.
class Lifecycle {
public:
    Lifecycle(std::function<void()> onBackground, std::function<void()> onForeground)
        : onBackground_(std::move(onBackground)), onForeground_(std::move(onForeground)) {}

    // Handles one event; true when it was a window state event.
    bool handle(const SDL_Event& event);
    // Takes in the state an event reports without calling anyone: the
    // events a new window sends about itself (some drivers hide and show it
    // once while creating it) are not transitions of the application.
    void observe(const SDL_Event& event);
    bool inForeground() const { return foreground_; }

private:
    bool apply(const SDL_Event& event);
    void update();

    std::function<void()> onBackground_, onForeground_;
    bool shown_ = true, minimized_ = false, focused_ = true, appSuspended_ = false;
    bool foreground_ = true;
};

}  // namespace velmora::desktop
