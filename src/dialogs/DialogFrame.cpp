// The shared modal dialog frame.
#include "dialogs/DialogFrame.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/GameScene_Jelly.h"
#include "services/ButtonClick.h"
#include "services/My_Class.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

// Builds the shared body of a modal dialog: a transparent layer, a listener that swallows touches,
// a centred node file with its optional advertisement slot, and buttons that pop in one after
// another. A dialog loads its node first, binds the buttons by name and then starts their pop-ins
// with RunAction. popIns_ links the start and the end of each pop-in, so that RunShowAd1 comes
// after the last one. closeToGame finds the game layer through the parent, so the dialog must
// still be attached when it is called.
bool DialogFrame_Jelly::init() {
    return LayerColor::initWithColor(Color4B(0, 0, 0, 0));
}

void DialogFrame_Jelly::addTouch() {
    // A repeated call keeps the first listener; overwriting the pointer would leave that one
    // registered where removeTouch could not reach it.
    if (touchListener_) return;
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [](Touch*, Event*) {
        VDEBUG("dialog takes the touch");
        return true;
    };
    // Swallowing applies to touches the listener has claimed, so both this and the true returned
    // above are needed to shield the layers below.
    touchListener_->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void DialogFrame_Jelly::removeTouch() {
    if (!touchListener_) return;
    getEventDispatcher()->removeEventListener(touchListener_.get());
    // Clearing the pointer lets a later addTouch register a new listener.
    touchListener_ = nullptr;
}

void DialogFrame_Jelly::RunAction(Node* node, float delay) {
    // A button missing from the node file must not be counted, since no action would ever count it
    // down again.
    if (!node) return;
    // Counted at the call and not after the delay, so staggered pop-ins are all pending before the
    // first one ends: two buttons give 2, then 1, then 0.
    ++popIns_;
    // After the delay the bounce takes 0.6 s: three steps of 0.1, four of 1/15 and one of 1/30.
    // The scale drops to 0 only once the delay is over, so callers set it to 0 beforehand to keep
    // the node hidden while it waits.
    node->runAction(Sequence::create(
        DelayTime::create(delay), CallFunc::create([node] { node->setScale(0); }),
        EaseInOut::create(ScaleTo::create(0.1f, 0.5f), 1.35f), ScaleTo::create(0.1f, 1.15f, 0.85f),
        ScaleTo::create(0.1f, 0.85f, 1.15f), ScaleTo::create(1.0f / 15, 1.05f, 0.95f),
        ScaleTo::create(1.0f / 15, 0.95f, 1.05f), ScaleTo::create(1.0f / 15, 1.03f, 0.97f),
        ScaleTo::create(1.0f / 15, 0.97f, 1.03f), EaseElasticOut::create(ScaleTo::create(1.0f / 30, 1.0f)),
        // The node is part of this dialog, so the dialog outlives the action.
        CallFunc::create([this, node] { RunActionOver(node, true); })));
}

void DialogFrame_Jelly::RunActionOver(Node*, bool) {
    --popIns_;
    if (popIns_ <= 0) {
        // An unmatched call would leave -1 here; starting again from 0 keeps the next round of
        // pop-ins right.
        popIns_ = 0;
        RunShowAd1();
    }
}

Node* DialogFrame_Jelly::loadDialogNode(const std::string& plain, const std::string& advertisement, int kind,
                                        bool fullSize, float bannerExtra) {
    // One answer decides both the file and the flag, so a slot is reported only together with the
    // advertisement file; any answer but 1 means the plain dialog.
    const bool ad = Tarn_AdSDK::hasNative(kind) == 1;
    return loadDialogNodeAs(ad ? advertisement : plain, ad, kind, fullSize, bannerExtra);
}

Node* DialogFrame_Jelly::loadDialogNodeAs(const std::string& file, bool advertisement, int kind,
                                          bool fullSize, float bannerExtra) {
    Size visible = Director::getInstance().getVisibleSize();
    adFlag_ = advertisement ? 1 : 0;
    Node* node = NodeReader::createNode(file);
    if (!node) {
        VLOG("dialog node %s missing", file.c_str());
        return nullptr;
    }
    // The size has to be set before applyLayout, which arranges the children for the same area.
    if (fullSize) node->setContentSize(visible);
    node->setPosition(visible.width / 2, visible.height / 2);
    Layout::applyLayout(node, fullSize ? visible : node->getContentSize());
    addChild(node);
    dialogNode_ = node;

    Sprite* banner = Sprite::create("adBanner_jelly.png");
    if (banner) {
        banner->setPosition(visible.width / 2, banner->getContentSize().height / 2);
        addChild(banner);
        // The banner stays hidden here, but its height still enters the slot sizes below.
        banner->setVisible(false);
    }
    if (adFlag_) {
        Node* frame = node->getChildByName("adkuang");
        if (frame) {
            frame->setVisible(false);
            // The frame's position is relative to its parent, so the parent converts it. This has
            // to follow the layout and addChild, which both affect the result.
            Vec2 world = frame->getParent()->convertToWorldSpace(frame->getPosition());
            float bannerHeight = banner ? banner->getContentSize().height : 0;
            // For a frame anchored at its middle, the second value is its top edge measured from
            // the top of the banner: middle at 500, height 300 and banner 100 give 500 + 150 - 100
            // = 550. With bannerExtra 50 the third value is 150.
            Tarn_AdSDK::on_ShowNativeAd(frame->getContentSize().width,
                                        world.y + frame->getContentSize().height / 2 - bannerHeight,
                                        bannerHeight + bannerExtra, kind);
        }
    }
    return node;
}

Button* DialogFrame_Jelly::bindButton(Node* root, const char* name, std::function<void(Ref*)> handler) {
    // The cast also gives null when the name belongs to a node of another type.
    auto* button = dynamic_cast<Button*>(findNodeInFile(root, name));
    if (!button) {
        VLOG("dialog has no %s", name);
        return nullptr;
    }
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.1f);
    button->addClickEventListener(std::move(handler));
    return button;
}

void DialogFrame_Jelly::closeToGame() {
    playButtonClick();
    Audio::instance().resumeMusic();
    if (auto* game = dynamic_cast<GameScene_Jelly*>(getParent())) game->on_TouchResume();
    removeTouch();
    // Removal comes last because it can drop the last reference to the dialog.
    removeFromParent();
}

Sprite* DialogFrame_Jelly::addDimming(Node* parent, int z) {
    Size visible = Director::getInstance().getVisibleSize();
    Sprite* dim = Sprite::create("dlgbk_jelly.png");
    if (!dim) return nullptr;
    // These are coordinates of parent, so a parent that is itself shifted has to move the returned
    // sprite back, as the pause dialog does.
    dim->setPosition(visible.width / 2, visible.height / 2);
    parent->addChild(dim, z);
    My_Class::ScaleSpriteXY(dim);
    return dim;
}
