// The target intro: slides in when a level starts, shows its targets and budget kind, slides out.
#pragma once

#include "dialogs/DialogFrame.h"

class TargeLayer_Jelly : public DialogFrame_Jelly {
public:
    static TargeLayer_Jelly* create();
    bool init() override;

    // Builds the dialog and starts its slide-through; false when its node
    // file cannot be read.
    bool add_UI();
    // Adds target index (1-based) of count: kind 0 is the score target.
    void AddMuBiao(int count, int index, int kind, int amount);

    // The node of "targeNode.csb".
    engine::Node* getDialogNode() const { return dialogNode_; }

    // Seconds from creation until the intro hands over to the game layer.
    static constexpr float kDuration = 0.2f + 0.4f + 1.1f + 0.12f;

private:
    // Shows the time icon when the stored budget kind is seconds.
    void showBudgetIcon();
};
