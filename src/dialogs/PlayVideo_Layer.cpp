// The video bonus offer: watch a rewarded video for 5 more moves or 20 more seconds, or decline.
#include "dialogs/PlayVideo_Layer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "game/GameScene_Jelly.h"
#include "services/ButtonClick.h"
#include "services/GameStore.h"

using namespace engine;

namespace {

// Builds the offer just off its resting place, slides it in and then lets a countdown bar run
// down, which declines the offer when it ends. init registers the dialog with Tarn_AdSDK, and that
// registration is how playOk is reached once the video has been watched. Declining and the reward
// both end in finish, which takes the dialog down and hands the game layer 0 or 1. Asking for the
// video does not close the dialog.
constexpr float kLift = 23;

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

PlayVideo_Layer* PlayVideo_Layer::create() {
    return createAutoreleased<PlayVideo_Layer>();
}

PlayVideo_Layer* PlayVideo_Layer::getInstance() {
    // The cast gives null both when nothing is registered and when the registered target is of
    // another type.
    return dynamic_cast<PlayVideo_Layer*>(Tarn_AdSDK::getVideoDialog());
}

PlayVideo_Layer::~PlayVideo_Layer() {
    // Covers a dialog destroyed without finish. The comparison keeps a newer dialog's registration
    // intact.
    if (Tarn_AdSDK::getVideoDialog() == this) Tarn_AdSDK::setVideoDialog(nullptr);
}

bool PlayVideo_Layer::init() {
    if (!DialogFrame_Jelly::init()) return false;
    Size visible = Director::getInstance().getVisibleSize();
    const float w = visible.width, h = visible.height;
    Node* node = NodeReader::createNode("videoNode.csb");
    if (!node) {
        VLOG("dialog node videoNode.csb missing");
        return false;
    }
    // Registering only after the node file has loaded means a failed init leaves an earlier
    // registration alone.
    Tarn_AdSDK::setVideoDialog(this);
    addDimming(this, 0);
    node->setPosition(w, h / 2 + kLift);
    Layout::applyLayout(node, node->getContentSize());
    addChild(node);
    dialogNode_ = node;

    if (Node* progress = findNodeInFile(node, "progress")) {
        if (auto* bar = dynamic_cast<LoadingBar*>(progress)) bar->setPercent(100);
        // The file's own bar only marks the place: it is hidden, and the timer is added to the
        // same parent, one unit further left.
        progress->setVisible(false);
        if (Sprite* picture = Sprite::create("video_jindu2_jelly.png")) {
            countdown_ = ProgressTimer::create(picture);
            countdown_->setType(ProgressTimer::Type::BAR);
            countdown_->setAnchorPoint(Vec2(0.5f, 0.5f));
            countdown_->setMidpoint(Vec2(0, 1));
            countdown_->setBarChangeRate(Vec2(1, 0));
            countdown_->setPosition(progress->getPosition() + Vec2(-1, 0));
            countdown_->setPercentage(100);
            progress->getParent()->addChild(countdown_, 100);
        }
    }

    Node* movesIcon = findNodeInFile(node, "spmovesicon");
    Node* timeIcon = findNodeInFile(node, "sptimeicon");
    show(movesIcon, false);
    show(timeIcon, false);
    // With nothing stored the default 0 selects the moves icon; any other value selects the time
    // icon.
    const bool timed = GameStore::getInt(GameKeys::kMoveTime, 0) != 0;
    show(timed ? timeIcon : movesIcon, true);

    btPlayVideo_ = bindButton(node, "btPlayVideo", [this](Ref* s) { playVideo(s); });
    bindButton(node, "btClose", [this](Ref* s) { close(s); });

    // The node travels from x = w to w / 2 in 0.2 s. The four 5-unit nudges cancel out, so it
    // rests exactly there, and onStart follows after 0.6 s.
    node->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(w / 2, h / 2 + kLift)),
                                     MoveBy::create(0.1f, Vec2(5, 0)), MoveBy::create(0.1f, Vec2(-5, 0)),
                                     MoveBy::create(0.1f, Vec2(5, 0)), MoveBy::create(0.1f, Vec2(-5, 0)),
                                     CallFunc::create([this] { onStart(); })));
    addTouch();
    return true;
}

void PlayVideo_Layer::onStart() {
    if (!countdown_) return;
    // The bar falls from 100 to 0 over kCountdownSeconds, so 50 is left after 5 s. Its end takes
    // the same path as a tap on the close button, click sound included.
    countdown_->runAction(Sequence::create(ProgressFromTo::create(kCountdownSeconds, 100, 0),
                                           CallFunc::create([this] { close(nullptr); })));
}

void PlayVideo_Layer::playVideo(Ref*) {
    playButtonClick();
    if (countdown_) countdown_->stopAllActions();
    Tarn_AdSDK::playVideo();
    // One video per offer; closing stays possible.
    if (btPlayVideo_) btPlayVideo_->setEnabled(false);
}

void PlayVideo_Layer::close(Ref*) {
    playButtonClick();
    finish(0);
}

void PlayVideo_Layer::playOk() {
    finish(1);
}

void PlayVideo_Layer::finish(int extra) {
    // Removal from the parent may drop the last reference while this method, or the action that
    // called it, is still running.
    RefPtr<PlayVideo_Layer> keep(this);
    removeTouch();
    if (Tarn_AdSDK::getVideoDialog() == this) Tarn_AdSDK::setVideoDialog(nullptr);
    if (countdown_) countdown_->stopAllActions();
    // The parent has to be read before removeFromParent, which clears it.
    auto* game = dynamic_cast<GameScene_Jelly*>(getParent());
    removeFromParent();
    if (game) game->on_ShowGameOver(extra);
}
