// The frame every modal dialog shares: touch blocking, dimming, node loading, button pop-in.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

class DialogFrame_Jelly : public engine::LayerColor {
public:
    // A transparent colour layer.
    bool init() override;

    // Claims every touch so nothing below the dialog reacts.
    void addTouch();
    // Takes the touch listener away (before the dialog removes itself).
    void removeTouch();
    // Pops node in after delay seconds; counts it until RunActionOver.
    void RunAction(engine::Node* node, float delay);
    // One pop-in has ended; after the last, RunShowAd1.
    void RunActionOver(engine::Node* node, bool done);
    // The dialog's second advertisement hook (nothing by default).
    virtual void RunShowAd1() {}

    // Loads the plain node file, or the advertisement one when the bridge
    // offers a native advertisement of kind; sized to the visible area when
    // fullSize, centred, laid out and added. Adds the hidden banner picture
    // and, for the advertisement variant, reports the slot to the bridge
    // (bannerExtra is added to the reported height). Returns the node or null.
    engine::Node* loadDialogNode(const std::string& plain, const std::string& advertisement, int kind,
                                 bool fullSize, float bannerExtra = 0);
    // The same with the variant decided by the caller: file is loaded, and
    // the native slot of kind reported when advertisement is set.
    engine::Node* loadDialogNodeAs(const std::string& file, bool advertisement, int kind, bool fullSize,
                                   float bannerExtra = 0);
    // The button name below root with the pressed zoom and handler; null (logged) when absent.
    static engine::Button* bindButton(engine::Node* root, const char* name,
                                      std::function<void(engine::Ref*)> handler);
    // A result dialog's way out: the click, the music again, play resumed on
    // the game layer below, then the listener and the dialog itself removed.
    // The caller holds a reference if it goes on after this.
    void closeToGame();
    // A full-screen "dlgbk_jelly.png" added to parent at z.
    static engine::Sprite* addDimming(engine::Node* parent, int z);

    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }
    // Pop-ins still running.
    int getRunningPopIns() const { return popIns_; }
    // 1 when the advertisement variant was loaded.
    int getAdFlag() const { return adFlag_; }

protected:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Node* dialogNode_ = nullptr;
    int popIns_ = 0;
    int adFlag_ = 0;
};
