// SDL mouse and key events to engine touches and the back key.
#include "platform/sdl/InputTranslator.h"

#include "engine/events/EventDispatcher.h"

namespace velmora::desktop {

namespace {
// One fixed id for press, moves and release, so the dispatcher can tie them to the same touch.
constexpr int kFinger = 0;

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}
}  // namespace

// A scale of zero or less falls back to 1, since it would collapse or mirror every position.
void InputTranslator::setMapping(const PixelMapping& mapping, float pixelsPerPointX, float pixelsPerPointY) {
    mapping_ = mapping;
    pppX_ = pixelsPerPointX > 0 ? pixelsPerPointX : 1;
    pppY_ = pixelsPerPointY > 0 ? pixelsPerPointY : 1;
}

// Window coordinates become output pixels before the mapping applies: at 2 pixels per point,
// window x 100 is looked up as pixel 200.
engine::Vec2 InputTranslator::toDesign(float windowX, float windowY) const {
    return mapping_.toDesign({windowX * pppX_, windowY * pppY_});
}

// Compares in output pixels, the unit of frameRect. The far edges are excluded: a frame from 0 to
// 720 accepts x = 719 but not 720.
bool InputTranslator::insideFrame(float windowX, float windowY) const {
    const engine::Rect& f = mapping_.frameRect;
    float x = windowX * pppX_, y = windowY * pppY_;
    return x >= f.minX() && x < f.maxX() && y >= f.minY() && y < f.maxY();
}

// Safe to call with no touch in progress. The flag is cleared before the dispatcher is told, so a
// cancel made from within that call returns at once instead of reporting twice.
void InputTranslator::cancelTouch() {
    if (!touching_) return;
    touching_ = false;
    if (dispatcher_) dispatcher_->touchCancelled(kFinger, last_);
}

bool InputTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            // A press on the bars beside an emulated phone touches nothing.
            if (touching_ || !insideFrame(e.button.x, e.button.y)) return true;
            // From here until release or cancel, further left presses are consumed without
            // starting a second touch.
            touching_ = true;
            last_ = toDesign(e.button.x, e.button.y);
            if (dispatcher_) dispatcher_->touchBegan(kFinger, last_);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (!touching_) return false;
            // The mouse is captured while held, so moves keep coming from
            // outside the window: that counts as leaving.
            if (!insideFrame(e.motion.x, e.motion.y)) {
                // The cancel reports last_, the last point inside the frame. Coming back with the
                // button still held does not resume the touch; that takes a new press.
                cancelTouch();
                return true;
            }
            last_ = toDesign(e.motion.x, e.motion.y);
            if (dispatcher_) dispatcher_->touchMoved(kFinger, last_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            // A release after a cancel arrives with touching_ already false and is dropped, so one
            // touch cannot both cancel and end.
            if (e.button.button != SDL_BUTTON_LEFT || !touching_) return false;
            touching_ = false;
            // A release outside the frame, with no move event before it, ends the touch at the
            // last point known inside.
            if (insideFrame(e.button.x, e.button.y)) last_ = toDesign(e.button.x, e.button.y);
            if (dispatcher_) dispatcher_->touchEnded(kFinger, last_);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && touching_) {
                cancelTouch();
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            if (!isBackKey(e.key.keysym.sym)) return false;
            // Key repeats are consumed but not forwarded, so holding the key gives one press.
            if (!e.key.repeat && dispatcher_) dispatcher_->keyPressed(engine::KeyCode::KEY_BACK);
            return true;
        case SDL_KEYUP:
            if (!isBackKey(e.key.keysym.sym)) return false;
            if (dispatcher_) dispatcher_->keyReleased(engine::KeyCode::KEY_BACK);
            return true;
        default:
            return false;
    }
}

}  // namespace velmora::desktop
