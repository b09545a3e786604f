// Where the dialogs and menus send the player. The screens are named above
// the game, by the application's scene flow (app/SceneFlow.h), which
// installs them at start-up.
#pragma once

#include <functional>

// Replace the running scene with the level selection of the current chapter.
void showLevelSelection();

// Replace the running scene with the chapter list.
void showChapterList();

// Replace the running scene with the main menu.
void showMainMenu();

// Replace the running scene with the stored current level, opened afresh.
void playCurrentLevel();

// What each of the four does. One left empty does nothing but log that no
// screen was named for it.
struct SceneRequests {
    std::function<void()> levelSelection;
    std::function<void()> chapterList;
    std::function<void()> mainMenu;
    std::function<void()> currentLevel;
};
void setSceneRequests(SceneRequests requests);
