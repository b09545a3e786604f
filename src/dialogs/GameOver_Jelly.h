// The level-failed dialog: counts the failure, keeps the best score, offers a replay or the level list.
#pragma once

#include "dialogs/DialogFrame.h"
#include "engine/math/Geometry.h"

class GameOver_Jelly : public DialogFrame_Jelly {
public:
    // Null when the node file cannot be loaded; the failure is counted all the same.
    static GameOver_Jelly* create();
    bool init() override;

    // Records the failure, then builds the dialog; false when the node file is missing.
    bool addUI_Jelly();
    void onEnter() override;

    // Plays the level again.
    void restart(engine::Ref* sender);
    // Back to the level selection.
    void jixu(engine::Ref* sender);
    // The same as jixu.
    void home(engine::Ref* sender);
    void RunShowAd1() override;

private:
    enum class Leave { Replay, LevelList };
    // Resumes the game layer, removes the dialog and leaves the level.
    void leave(Leave where);
    // Failure count, best score and analytics of the level being played.
    static void recordFailure();

    engine::Size visible_;
};
