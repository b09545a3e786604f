// The level-won dialog: records the result, shows the stars, score and level, may offer rating.
#pragma once

#include "dialogs/DialogFrame.h"
#include "engine/math/Geometry.h"

namespace engine {
class Sprite;
}

class WinLayer_Jelly : public DialogFrame_Jelly {
public:
    // Null when the node file cannot be loaded; the result is recorded all the same.
    static WinLayer_Jelly* create();
    bool init() override;

    // Records the result, then builds the dialog; false when the node file is missing.
    bool add_UI();
    void onEnter() override;

    // The lit stars spin in one after the other.
    void RunXingAction();
    void RunXingAction(engine::Node* star, int i);

    // Plays the level again.
    void restart_Jelly(engine::Ref* sender);
    // The next level, or the chapter list after a chapter's last level.
    void next_jelly(engine::Ref* sender);
    // Back to the level selection.
    void home_jelly(engine::Ref* sender);
    void RunShowAd1() override;

    // The rate rule: not rated yet, level within the first chapter and past
    // 7 x the offers made, three stars.
    static bool RateDue(int level, int stars, int rated, int offers);

    int getXingCount() const { return XingCount; }

private:
    enum class Leave { Replay, Next, LevelList };
    // Resumes the game layer, removes the dialog and leaves the level.
    void leave(Leave where);
    // Best score, next level unlocked, analytics.
    static void recordWin(int level);

    int XingCount = 0;
    engine::Node* xing11 = nullptr;
    engine::Node* xing21 = nullptr;
    engine::Node* xing31 = nullptr;
    engine::Size visible_;
};
