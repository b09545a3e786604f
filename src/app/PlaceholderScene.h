// A plain named scene standing in for a screen the game does not have yet.
#pragma once

#include <string>

namespace engine {
class Scene;
}

// Names of the stand-ins.
constexpr const char* kLevelSceneName = "LevelScene";
constexpr const char* kChapterListSceneName = "LevelBigScrollScene";
constexpr const char* kMainMenuSceneName = "MainMenu";

// An empty scene carrying name, so tools and tests can see where the game went.
engine::Scene* createPlaceholderScene(const std::string& name);
