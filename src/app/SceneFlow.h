// Where the dialogs and menus send the player: one place names each screen.
#pragma once

// Replace the running scene with the level selection of the current chapter.
void showLevelSelection();

// Replace the running scene with the chapter list.
void showChapterList();

// Replace the running scene with the main menu.
void showMainMenu();

// Replace the running scene with the stored current level, opened afresh.
void playCurrentLevel();
