// The one-second countdown of a time-limited level, started by the first touch.
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::UpdateCountdown(float) {
    if (blPause || blMoveMode || MoveCount <= 0 || blWin) return;
    --MoveCount;
    if (lbMove) lbMove->setString(std::to_string(MoveCount));
    if (MoveCount >= 1 && MoveCount <= 9) Audio::instance().playEffect("timejishi_jelly.mp3");
    if (MoveCount == 0) {
        Audio::instance().stopAllEffects();
        Audio::instance().playEffect("timeover3_jelly.mp3");
    }
    // A chain held, or a turn not yet through its end-of-turn series (the
    // refill empties the chain lists while pieces still fall): the series
    // decides, and a last chain that met every target wins.
    if (MoveCount < 1 && vecSelFruits.empty() && vecDJFruits.empty() && !blTurnPending) OnBudgetSpent();
}
