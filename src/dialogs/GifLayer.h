// The gift dialog: a box the player taps open at the start of a level to win a free prop.
#pragma once

#include "dialogs/DialogFrame.h"

namespace engine {
class Button;
class SkeletonAnimation;
}  // namespace engine

class GifLayer : public DialogFrame_Jelly {
public:
    // Null (logged) when the node file or the box skeleton cannot be used.
    static GifLayer* create();
    bool init() override;
    // Slides in from the right with a short shake.
    void onEnter() override;

    // "btClickAd" or "btGetit": opens the box.
    void menuClickAdCallback(engine::Ref* sender);
    // "btPlay" or "btClose": hands over to the game layer and closes.
    void menuPlayCallback(engine::Ref* sender);
    // The box animation on track has ended once more.
    void onBoxAnimationComplete(int track);

    // Box animations by track: arrival, waiting (looping), opening.
    static constexpr const char* kArrive = "animation3_1";
    static constexpr const char* kWait = "animation3_2";
    static constexpr const char* kOpen = "animation3_3";
    // Seconds of the slide-in and its shakes.
    static constexpr float kEntrySeconds = 0.2f + 4 * 0.1f;

    engine::Node* getDialogNode() const { return dialogNode_; }
    engine::SkeletonAnimation* getBox() const { return box_; }
    // The sprite and effect showing the revealed prop; null before the reveal.
    engine::Node* getRevealFruit() const { return revealFruit_; }
    engine::Node* getRevealProp() const { return revealProp_; }

private:
    // The fruit with the prop kind drawn, and the gift advertisement.
    void reveal();

    engine::Button* btClickAd = nullptr;
    engine::Button* btGetit = nullptr;
    engine::Button* btPlay = nullptr;
    engine::Node* nodeGif = nullptr;
    engine::SkeletonAnimation* box_ = nullptr;
    engine::Node* gifAd_ = nullptr;
    engine::Node* revealFruit_ = nullptr;
    engine::Node* revealProp_ = nullptr;
    bool closed_ = false;
};
