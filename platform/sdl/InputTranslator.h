// Mouse and keyboard events of SDL turned into the engine's touches and keys.
#pragma once

#include <SDL.h>

#include "engine/math/Geometry.h"
#include "platform/sdl/PixelMapping.h"

namespace engine {
class EventDispatcher;
}

namespace velmora::desktop {

// The left mouse button is the one finger (touch id 0): press, moves while
// held, release. Leaving the window or the emulated phone frame while held
// cancels the touch. Escape, Backspace and AC Back are the back key.
class InputTranslator {
public:
    explicit InputTranslator(engine::EventDispatcher* dispatcher = nullptr) : dispatcher_(dispatcher) {}

    void setDispatcher(engine::EventDispatcher* dispatcher) { dispatcher_ = dispatcher; }
    // mapping: design space to output pixels; pixelsPerPoint: output pixels
    // per window coordinate (above 1 on high-density screens).
    void setMapping(const PixelMapping& mapping, float pixelsPerPointX = 1, float pixelsPerPointY = 1);

    // Handles one SDL event; true when it was input this class acts on.
    bool handle(const SDL_Event& event);
    // Ends a touch in progress as cancelled (focus loss, shutdown).
    void cancelTouch();
    bool isTouching() const { return touching_; }

    // The design point under a window coordinate.
    engine::Vec2 toDesign(float windowX, float windowY) const;

private:
    bool insideFrame(float windowX, float windowY) const;

    engine::EventDispatcher* dispatcher_;
    PixelMapping mapping_;
    float pppX_ = 1, pppY_ = 1;
    bool touching_ = false;
    engine::Vec2 last_;
};

}  // namespace velmora::desktop
