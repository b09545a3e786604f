// velmora: the desktop game.
#include "app/GameApplication.h"
#include "platform/sdl/ProgramMain.h"

int main(int argc, char** argv) {
    // The desktop's native start hook: the one application object.
    return velmora::desktop::desktopMain(GameApplication::startNative(), argc, argv);
}
