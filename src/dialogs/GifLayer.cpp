// The gift dialog shown instead of the target intro on some levels.
#include "dialogs/GifLayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "pieces/FruitDJ_Jelly.h"
#include "services/ButtonClick.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// The dialog rests this far above the screen's middle.
constexpr float kLift = 50;
// Sizes kPropNames and bounds the draw in reveal. A further kind needs a name plate, and a case in
// idleEffectOf unless it is to look like the colour prop.
constexpr int kGiftKinds = 4;
// Pictures are numbered from 1 to this value, which is also the range of piece types that reveal
// can show.
constexpr int kFruitPictures = 6;

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The name plate of each gift kind (1 to 4), shown under the revealed prop.
const char* const kPropNames[kGiftKinds] = {"gif_prop_row.png", "gif_prop_column.png", "gif_prop_area.png",
                                            "gif_prop_colour.png"};
constexpr float kPropNameY = -78;

// The looping look of a line or area prop; none for the colour prop.
const char* idleEffectOf(int kind) {
    switch (kind) {
        case DJ_Heng:
            return "play_effect_hengbaozha_xunhuan_daiji.csb";
        case DJ_Shu:
            return "play_effect_shubaozha_xunhuan_daiji.csb";
        case DJ_ZhouWei:
            return "play_effect_fanweibaozha_xunhuan_daiji.csb";
        default:
            return nullptr;
    }
}

}  // namespace

GifLayer* GifLayer::create() {
    return createAutoreleased<GifLayer>();
}

// Checks the node file, the box and its animations before anything is added to the layer. From
// then on the box drives the dialog: arrival, waiting until a button opens it, opening, and at
// last reveal through the completion listener.
bool GifLayer::init() {
    if (!DialogFrame_Jelly::init()) return false;
    // Nothing is won until the box opens.
    GameStore::setInt(GameKeys::kGifCurrentDJ, 0);

    const Size visible = Director::getInstance().getVisibleSize();
    Node* node = NodeReader::createNode("GifLayer.csb");
    if (!node) {
        VLOG("dialog node GifLayer.csb missing: %s", NodeReader::getLastError().c_str());
        return false;
    }
    nodeGif = findNodeInFile(node, "nodeGif");
    if (!nodeGif) {
        VLOG("GifLayer.csb has no nodeGif");
        return false;
    }
    // Without the box and its three animations the gift could never be opened.
    box_ = SkeletonAnimation::createWithFile("lihe.json", "lihe.atlas");
    if (!box_) {
        VLOG("gift box lihe.json cannot be used");
        return false;
    }
    // Waiting and opening start only later, from callbacks that cannot make creation fail, so all
    // three names are checked now.
    for (const char* name : {kArrive, kWait, kOpen})
        if (!box_->getData().findAnimation(name)) {
            VLOG("gift box lihe.json has no %s", name);
            return false;
        }

    node->setPosition(visible.width / 2, visible.height / 2);
    Layout::applyLayout(node, node->getContentSize());
    addChild(node, 5);
    dialogNode_ = node;

    if (auto* label = dynamic_cast<Text*>(findNodeInFile(node, "lbLevel")))
        label->setString(chapterLevelText(storedCurrentLevel()));

    // The track number tells onBoxAnimationComplete which animation has ended: 1 for arrival, 2
    // for waiting, 3 for opening. Each animation must keep its own track.
    box_->setAnimation(1, kArrive, false);
    box_->setPosition(0, -70);
    nodeGif->addChild(box_);
    gifAd_ = findNodeInFile(node, "gifAd");
    box_->setCompleteListener([this](int track, int) { onBoxAnimationComplete(track); });

    btClickAd = bindButton(node, "btClickAd", [this](Ref* s) { menuClickAdCallback(s); });
    btGetit = bindButton(node, "btGetit", [this](Ref* s) { menuClickAdCallback(s); });
    btPlay = bindButton(node, "btPlay", [this](Ref* s) { menuPlayCallback(s); });
    Button* btClose = bindButton(node, "btClose", [this](Ref* s) { menuPlayCallback(s); });
    // Stays hidden until menuClickAdCallback opens the box; before that btClose is the only way
    // out.
    show(btPlay, false);
    // Either btClose exists, or btPlay together with a button that makes it visible. btPlay alone
    // would stay hidden, and the player could not leave.
    if (!btClose && !(btPlay && (btClickAd || btGetit))) {
        VLOG("GifLayer.csb has no button that closes it");
        return false;
    }

    // Comes after the last check that can fail, so a rejected dialog has not registered a
    // listener.
    addTouch();
    return true;
}

void GifLayer::onEnter() {
    DialogFrame_Jelly::onEnter();
    const float w = Director::getInstance().getVisibleSize().width;
    // Starts one screen width to the right. MoveTo brings x to 0, and the shakes of +5, -5, +5 and
    // -5 cancel out, so the layer rests at (0, 50).
    setPosition(w, kLift);
    runAction(Sequence::create(MoveTo::create(0.2f, Vec2(0, kLift)), MoveBy::create(0.1f, Vec2(5, 0)),
                               MoveBy::create(0.1f, Vec2(-5, 0)), MoveBy::create(0.1f, Vec2(5, 0)),
                               MoveBy::create(0.1f, Vec2(-5, 0))));
}

void GifLayer::onBoxAnimationComplete(int track) {
    if (track == 1) {
        // The next animation uses another track, so the finished one has to be cleared or both
        // would act on the box. Completions of the looping track 2 match neither branch and are
        // ignored.
        box_->clearTracks();
        box_->setAnimation(2, kWait, true);
    } else if (track == 3) {
        show(gifAd_, false);
        box_->clearTracks();
        // The box is hidden and not removed: this runs inside its own completion callback, and
        // box_ is a plain pointer that has to stay valid.
        box_->setVisible(false);
        reveal();
    }
}

void GifLayer::reveal() {
    // The remainder is 0 to 3, so kind is 1 to 4: a draw of 7 gives 3 + 1 = 4 and the plate at
    // index 3.
    const int kind = static_cast<int>(lrand48() % kGiftKinds) + 1;
    // Replaces the 0 written in init; a dialog closed before the reveal leaves that 0, meaning no
    // prop.
    GameStore::setInt(GameKeys::kGifCurrentDJ, kind);
    Tarn_AdSDK::playGifAd();

    if (Sprite* name = Sprite::create(kPropNames[kind - 1])) {
        name->setPosition(Vec2(0, kPropNameY));
        nodeGif->addChild(name, 2);
    }
    // The prop is shown on the fruit of the piece it will land on, as it will look there.
    auto* game = dynamic_cast<GameScene_Jelly*>(getParent());
    JellyMode* receiver = game ? game->ChooseGifReceiver() : nullptr;
    // A receiver of type 3 gives fruit3_jelly.png. With no game layer, no receiver or a type
    // outside 1 to 6, a random picture is used, so the file name stays within the numbered set.
    const int fruit = receiver && receiver->GetType() >= 1 && receiver->GetType() <= kFruitPictures
                          ? static_cast<int>(receiver->GetType())
                          : static_cast<int>(lrand48() % kFruitPictures) + 1;
    char picture[32];
    std::snprintf(picture, sizeof picture, "fruit%d_jelly.png", fruit);
    // The sprite hides the number of the same name, which has already gone into the file name.
    if (Sprite* fruit = Sprite::create(picture)) {
        fruit->setScale(1.2f);
        nodeGif->addChild(fruit, 1);
        revealFruit_ = fruit;
    }
    // A line or area effect loops over the fruit, which stays visible. The colour prop has no such
    // effect and takes the place of the fruit below.
    if (const char* idle = idleEffectOf(kind)) {
        revealProp_ = My_Class::RunCsbAction(nodeGif, idle, Vec2(), true, 0, 1.0f, 1, 0, nullptr, nullptr);
        return;
    }
    show(revealFruit_, false);
    if (Sprite* colour = Sprite::create("color_jelly.png")) {
        nodeGif->addChild(colour);
        // Pulses between 1.4 and 0.9 of its size, 0.6 s a round, until the node goes away.
        colour->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 1.4f), ScaleTo::create(0.3f, 0.9f))));
        revealProp_ = colour;
    }
}

void GifLayer::menuClickAdCallback(Ref* sender) {
    playButtonClick();
    VDEBUG("ClickAd");
    // Also ends an arrival still running, so its completion cannot start the waiting loop over the
    // opening.
    box_->clearTracks();
    box_->setAnimation(3, kOpen, false);
    if (auto* button = dynamic_cast<Button*>(sender)) button->setEnabled(false);
    // Both opening buttons go, whichever was pressed, so the box is opened once.
    show(btClickAd, false);
    show(btGetit, false);
    show(btPlay, true);
}

void GifLayer::menuPlayCallback(Ref*) {
    // Both close buttons may be hit in one frame; the game layer hears once.
    if (closed_) return;
    closed_ = true;
    playButtonClick();
    // The game layer is called and the dialog removed while a handler of its own button is still
    // running, so a reference is held to the end.
    RefPtr<GifLayer> keep(this);
    removeTouch();
    // The parent has to be read before the removal. closeToGame is not used here, so the music is
    // left as it is.
    if (auto* game = dynamic_cast<GameScene_Jelly*>(getParent())) {
        game->on_TouchResume();
        game->on_GifLayerOver();
    }
    removeFromParentAndCleanup(true);
}
