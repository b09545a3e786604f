// velmora in a browser: the page's address as options, the Java side, the run.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/store/Store.h"
#include "platform/sdl/Options.h"
#include "platform/web/WebRunner.h"
#include "platform/web/game/MainThreadPictures.h"
#include "platform/web/game/WebBridge.h"

int main(int argc, char** argv) {
    using namespace velmora;
    // The page turns its address into these (page/pre.js), the save folder
    // and the packed assets' folder first.
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed =
        desktop::parseOptions(args, [](const char*) -> const char* { return nullptr; });
    if (!parsed.ok) {
        std::fprintf(stderr, "velmora: %s\n", parsed.error.c_str());
        return 2;
    }
    web::installWebBridge(parsed.settings.bridge);
    web::decodePicturesOnMainThread();
    std::string error;
    if (web::runInPage(GameApplication::startNative(), parsed.settings, error) != 0) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The browser's back navigation: the phone's back key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_back() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (!dispatcher) return;
    dispatcher->keyPressed(engine::KeyCode::KEY_BACK);
    dispatcher->keyReleased(engine::KeyCode::KEY_BACK);
}

// A stored value as the game reads it (tests and the page's console).
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_web_store_value(const char* key, int missing) {
    return engine::Store::shared().getInteger(key, missing);
}
