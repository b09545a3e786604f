// The rate dialog over the won dialog: rate the game, or close it.
#pragma once

#include "dialogs/DialogFrame.h"

class RateLayer : public DialogFrame_Jelly {
public:
    // Null when the node file cannot be loaded.
    static RateLayer* create();
    bool init() override;

    // Sends the player to the rating page; the dialog stays.
    void onRate(engine::Ref* sender);
    // Gives the touches back to the dialog below and leaves.
    void close(engine::Ref* sender);
};
