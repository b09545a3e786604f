// velmora-demo: the desktop front end with its own demo scene instead of the game.
#include "platform/sdl/DemoApplication.h"
#include "platform/sdl/ProgramMain.h"

int main(int argc, char** argv) {
    velmora::desktop::DemoApplication app;
    return velmora::desktop::desktopMain(app, argc, argv);
}
