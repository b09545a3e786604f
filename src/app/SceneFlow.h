// The scene flow: which screen each request of the dialogs and menus opens.
#pragma once

// Installs the screens behind showLevelSelection, showChapterList,
// showMainMenu and playCurrentLevel (services/SceneRequests.h). The application
// does it when it is created; tests that open screens without it call it.
void installSceneFlow();
