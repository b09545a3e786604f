// Tutorial levels headless: closing their help pictures and the tutorial fields of the dump.
#pragma once

#include "tools/sim/SimDump.h"

class GameScene_Jelly;
class HintScene;

namespace velmora::sim {

class SimSession;

// The topmost help picture dialog open over the game layer, or null.
HintScene* openHelpDialog(const GameScene_Jelly& game);

// Taps the next button of every open help picture, topmost first, through
// the touch dispatch (one frame after each tap); returns how many closed.
int closeHelpPictures(SimSession& session);

// Adds helpStep (the current tutorial step, -1 for none), helpShown
// (blHelpShown) and helpDialog (the open help picture's file, or null).
void addTutorialState(Json& out, const GameScene_Jelly& game);

}  // namespace velmora::sim
