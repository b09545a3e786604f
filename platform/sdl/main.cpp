// velmora: the desktop game.
#include "app/GameApplication.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/ProgramMain.h"
#include "platform/sdl/game/DesktopBridge.h"
#include "services/Tarn_AdSDK.h"

int main(int argc, char** argv) {
    using namespace velmora::desktop;
    // The desktop's native start hook: the one application object.
    int code = desktopMain(GameApplication::startNative(), argc, argv, [](const Settings& settings) {
        // The Java side's exit request ends the window loop after its frame.
        installDesktopBridge(settings.bridge, requestQuit);
    });
    // A simulated Java side's threads end here, before the statics go.
    Tarn_AdSDK::setBackend(nullptr);
    return code;
}
