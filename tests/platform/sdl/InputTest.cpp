// Synthetic SDL mouse, key and window events through the translator and the
// lifecycle tracker, checked at the engine's event dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/Lifecycle.h"

using namespace velmora::desktop;
using engine::Vec2;

namespace {

// Builds SDL events by hand, feeds them to an InputTranslator or a Lifecycle, and checks what
// comes out. Mouse input runs from window coordinates through a PixelMapping to the engine's
// dispatcher, where a Recorder's listeners write down names and positions. The mouse tests set a
// mapping before they press, because positions depend on it; the key test does without one. Window
// events matter to both classes: leaving the window cancels a held touch in the translator, while
// focus and visibility changes move Lifecycle between background and foreground.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A true repeat stands for the extra key-down events SDL sends while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Records what the engine delivers to a touch and a keyboard listener.
struct Recorder {
    engine::RefPtr<engine::EventDispatcher> dispatcher = engine::adoptRef(new engine::EventDispatcher());
    std::vector<std::string> log;
    // Filled by touch events alone, so points[i] belongs to log[i] as long as no key has been
    // logged.
    std::vector<Vec2> points;

    Recorder() {
        auto* touch = engine::EventListenerTouchOneByOne::create();
        // Each touch handler keeps its own copy of this lambda, since the local is gone once the
        // constructor returns. The copies hold this, so a Recorder must stay at its address while
        // its listeners can be called.
        auto note = [this](const char* what, engine::Touch* t) {
            log.push_back(what);
            points.push_back(t->getLocation());
        };
        touch->onTouchBegan = [note](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        touch->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
        touch->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
        touch->onTouchCancelled = [note](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        dispatcher->addEventListenerWithFixedPriority(touch, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            log.push_back(k == engine::KeyCode::KEY_BACK ? "back" : "other key");
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
    // A destructor's body runs before the members are destroyed, so the dispatcher and the log
    // still exist while the pool lets go of its objects.
    ~Recorder() { engine::AutoreleasePool::current().drain(); }
};

// The fit rule's design size and the view's show-all scale for a frame.
PixelMapping mappingFor(float frameW, float frameH, float outW, float outH) {
    // The smaller ratio fixes its design side and the other side grows to keep the frame's aspect.
    // For 720x1280 the ratios are 1.5 and 1.6, so the width stays 480 and the height becomes 1280
    // / 1.5 = 853.33. For 800x1280 they are 1.67 and 1.6, so the height stays 800 and the width
    // becomes 500.
    float sx = frameW / 480, sy = frameH / 800;
    float designW = sx < sy ? 480 : frameW / sy, designH = sx < sy ? frameH / sx : 800;
    float scale = std::min(frameW / designW, frameH / designH);
    // The design size has the frame's own aspect, so show-all leaves no margin inside the frame
    // and both offsets are 0.
    return PixelMapping::compose(scale, scale, 0, 0, frameW, frameH, outW, outH);
}

}  // namespace

TEST(Input, DragArrivesInDesignSpaceForFramesOfAnotherAspect) {
    struct Case {
        const char* name;
        float frameW, frameH, outW, outH, ppp;
        Vec2 window;  // window coordinates of the press
        Vec2 design;  // where the engine must see it
    };
    // SDL's y runs down and the design's runs up. In the 1000x640 window the 800x1280 frame is
    // shown at half size, 400 wide with 300 of bar on either side. A press at x 500 is thus 200
    // into the picture, frame pixel 400, and 400 / 1.6 = 250 in design units; y 320 becomes frame
    // pixel 640 and (1280 - 640) / 1.6 = 400.
    const Case cases[] = {
        {"720x1280 window", 720, 1280, 720, 1280, 1, {360, 640}, {240, 426.667f}},
        {"720x1280 top-left", 720, 1280, 720, 1280, 1, {0, 0}, {0, 853.333f}},
        {"800x1280 window", 800, 1280, 800, 1280, 1, {400, 1280 - 160}, {250, 100}},
        {"720x1280 phone in a 360x640 window", 720, 1280, 360, 640, 1, {180, 320}, {240, 426.667f}},
        {"800x1280 phone in a 1000x640 window", 800, 1280, 1000, 640, 1, {300 + 200, 320}, {250, 400}},
        {"720x1280 on a 2x screen", 720, 1280, 720, 1280, 2, {180, 320}, {240, 426.667f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        InputTranslator input(rec.dispatcher.get());
        // The last two arguments are output pixels per window unit. On the 2x screen the press at
        // (180, 320) means pixel (360, 640), which gives the same design point as the first case.
        input.setMapping(mappingFor(c.frameW, c.frameH, c.outW, c.outH), c.ppp, c.ppp);
        int x = static_cast<int>(c.window.x), y = static_cast<int>(c.window.y);
        EXPECT_TRUE(input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, x, y)));
        EXPECT_TRUE(input.handle(mouseMove(x + 1, y)));
        EXPECT_TRUE(input.handle(mouseButton(SDL_MOUSEBUTTONUP, x + 1, y)));
        // Fatal on purpose: the checks below index points, which would be too short if an event
        // had not arrived.
        ASSERT_EQ(rec.log, (std::vector<std::string>{"began", "moved", "ended"}));
        EXPECT_NEAR(rec.points[0].x, c.design.x, 0.01);
        EXPECT_NEAR(rec.points[0].y, c.design.y, 0.01);
        // One window unit to the right, in design units.
        EXPECT_GT(rec.points[1].x, rec.points[0].x);
        EXPECT_NEAR(rec.points[1].y, c.design.y, 0.01);
    }
}

TEST(Input, OnlyAHeldLeftButtonIsAFinger) {
    Recorder rec;
    InputTranslator input(rec.dispatcher.get());
    // Frame, design and output are all 480x800, so the scale is 1 and a design point is simply (x,
    // 800 - y).
    input.setMapping(mappingFor(480, 800, 480, 800));
    input.handle(mouseMove(10, 10));  // hover: nothing
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));  // up without down
    EXPECT_TRUE(rec.log.empty());

    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 20));  // no second finger
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_RIGHT));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 30, 30));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began", "ended"}));
    // The end is reported where the button came up, 800 - 30 = 770, and not at the ignored second
    // press.
    EXPECT_EQ(rec.points[1], Vec2(30, 770));
}

TEST(Input, LeavingTheWindowOrFrameWhileHeldCancels) {
    Recorder rec;
    InputTranslator input(rec.dispatcher.get());
    input.setMapping(mappingFor(480, 800, 480, 800));
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    // No release may arrive once the pointer is outside, so the touch has to end here. The later
    // button-up must not add an "ended" to it.
    input.handle(window(SDL_WINDOWEVENT_LEAVE));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));  // already over
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_FALSE(input.isTouching());

    // Captured moves outside the frame, e.g. into the bars of an emulated phone.
    rec.log.clear();
    rec.points.clear();
    input.setMapping(mappingFor(480, 800, 960, 800));          // frame at x 240..720
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));  // on a bar: ignored
    EXPECT_TRUE(rec.log.empty());
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 100));
    input.handle(mouseMove(700, 100));
    // The frame's right edge is at 720, so 700 is still inside and 730 is on the bar. Crossing the
    // edge cancels at once, without waiting for the button.
    input.handle(mouseMove(730, 100));
    input.handle(mouseMove(600, 100));  // back inside: the touch is over
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    // The last position inside was window x 700, and 700 - 240 = 460. The position on the bar is
    // not passed on.
    EXPECT_NEAR(rec.points[2].x, 460, 0.01);  // cancelled where it was last seen
}

TEST(Input, BackKeysAreReleasedOnce) {
    Recorder rec;
    InputTranslator input(rec.dispatcher.get());
    // A press, a repeat and a release must add up to one "back" for each of the three keys, so a
    // held key cannot go back several times.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        input.handle(key(SDL_KEYDOWN, k));
        input.handle(key(SDL_KEYDOWN, k, true));
        input.handle(key(SDL_KEYUP, k));
    }
    // A key without a mapping is reported as not handled; the log check below also shows that no
    // listener heard of it.
    EXPECT_FALSE(input.handle(key(SDL_KEYUP, SDLK_a)));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"back", "back", "back"}));
}

TEST(Lifecycle, EachTransitionCallsItsHandlerOnce) {
    std::vector<std::string> calls;
    Lifecycle life([&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); });
    struct Step {
        Uint8 event;
        std::vector<std::string> expected;  // all calls so far
    };
    // Foreground needs both focus and a visible window, and tracking starts there. RESTORED alone
    // is not enough after a lost focus, but FOCUS_GAINED after MINIMIZED is, even with no RESTORED
    // between them. HIDDEN leaves the focus as it was, so SHOWN by itself brings the game back.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {"background"}},
        {SDL_WINDOWEVENT_MINIMIZED, {"background"}},  // same transition
        {SDL_WINDOWEVENT_RESTORED, {"background"}},   // on screen, still no focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, {"background", "foreground"}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {"background", "foreground"}},
        {SDL_WINDOWEVENT_MINIMIZED, {"background", "foreground", "background"}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {"background", "foreground", "background"}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {"background", "foreground", "background", "foreground"}},
        {SDL_WINDOWEVENT_HIDDEN, {"background", "foreground", "background", "foreground", "background"}},
        {SDL_WINDOWEVENT_SHOWN,
         {"background", "foreground", "background", "foreground", "background", "foreground"}},
    };
    for (const auto& s : steps) {
        life.handle(window(s.event));
        // Comparing the whole history catches a handler called twice as well as one that was
        // missed.
        EXPECT_EQ(calls, s.expected) << "after window event " << int(s.event);
    }
    EXPECT_TRUE(life.inForeground());
    // A move changes neither focus nor visibility, so the event is left unhandled.
    EXPECT_FALSE(life.handle(window(SDL_WINDOWEVENT_MOVED)));
}
