// Where the dialogs and menus send the player: the screens the scene flow installed.
#include "services/SceneRequests.h"

#include <utility>

#include "engine/base/Log.h"

namespace {

// The four scene switches share this one set of callbacks. It is built empty on first use, so a
// switch made before anything is installed only logs.
SceneRequests& installed() {
    static SceneRequests requests;
    return requests;
}

void go(const std::function<void()>& screen, const char* what) {
    if (screen)
        screen();
    else
        VLOG("no screen named for %s", what);
}

}  // namespace

// Replaces all four at once: a member left empty here drops the screen installed earlier.
void setSceneRequests(SceneRequests requests) {
    installed() = std::move(requests);
}

void showLevelSelection() {
    go(installed().levelSelection, "the level selection");
}

void showChapterList() {
    go(installed().chapterList, "the chapter list");
}

void showMainMenu() {
    go(installed().mainMenu, "the main menu");
}

void playCurrentLevel() {
    go(installed().currentLevel, "the current level");
}
