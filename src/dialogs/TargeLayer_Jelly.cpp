// The target intro shown when a level starts.
#include "dialogs/TargeLayer_Jelly.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "game/GameScene_Jelly.h"
#include "pieces/JellyMuBiao.h"
#include "services/GameStore.h"

using namespace engine;

// Slides the target panel in from the right, holds it for about a second, slides it out to the
// left and then tells the game layer to go on. add_UI queues that whole run as a single action
// sequence, so no outside call is needed to end the intro. AddMuBiao fills the panel and depends
// on the dialogNode_ that add_UI sets.
TargeLayer_Jelly* TargeLayer_Jelly::create() {
    return createAutoreleased<TargeLayer_Jelly>();
}

bool TargeLayer_Jelly::init() {
    // Without its node file the intro would never slide out and hand over.
    if (!DialogFrame_Jelly::init() || !add_UI()) return false;
    addTouch();
    return true;
}

bool TargeLayer_Jelly::add_UI() {
    Size visible = Director::getInstance().getVisibleSize();
    const float w = visible.width, h = visible.height;
    addDimming(this, 80);

    Node* node = NodeReader::createNode("targeNode.csb");
    if (!node) {
        VLOG("targeNode.csb missing");
        return false;
    }
    node->setContentSize(visible);
    // Starts one full screen width right of the centre. With w = 640 the node goes from 960 to 320
    // and finally to -320.
    node->setPosition(w + w / 2, h / 2);
    Layout::applyLayout(node, visible);
    addChild(node, 100);
    dialogNode_ = node;
    showBudgetIcon();

    // The steps add up to 0.2 + 4 x 0.1 + 1.1 + 0.12 = 1.82 s, the value of kDuration in the
    // header; change both together.
    node->runAction(Sequence::create(
        // The game layer stores this level's budget kind after the intro is
        // built, so look again once the level is set up.
        CallFunc::create([this] { showBudgetIcon(); }), MoveTo::create(0.2f, Vec2(w / 2, h / 2)),
        MoveBy::create(0.1f, Vec2(5, 0)), MoveBy::create(0.1f, Vec2(-5, 0)), MoveBy::create(0.1f, Vec2(5, 0)),
        MoveBy::create(0.1f, Vec2(-5, 0)), DelayTime::create(1.1f), CallFunc::create([this] {
            // Being hidden only mutes the sound; the hand-over below does not depend on it.
            if (isVisible()) Audio::instance().playEffect("dialogout_jelly.mp3");
        }),
        MoveTo::create(0.12f, Vec2(-w / 2, h / 2)), CallFunc::create([this] {
            // Keeps the layer alive through its own removal. The game layer is called first, while
            // getParent still finds it.
            RefPtr<TargeLayer_Jelly> keep(this);
            if (auto* game = dynamic_cast<GameScene_Jelly*>(getParent())) game->on_TargeLayerOver();
            removeFromParent();
        })));
    if (isVisible()) Audio::instance().playEffect("dialogin_jelly.mp3");
    return true;
}

void TargeLayer_Jelly::showBudgetIcon() {
    if (!dialogNode_) return;
    Node* move = dialogNode_->getChildByName("spMove");
    Node* time = dialogNode_->getChildByName("spTime");
    // Hiding both icons first lets this run again after the stored kind has changed. With nothing
    // stored the default 1 shows the time icon.
    if (move) move->setVisible(false);
    if (time) time->setVisible(false);
    Node* shown = GameStore::getInt(GameKeys::kMoveTime, 1) == 1 ? time : move;
    if (shown) shown->setVisible(true);
}

void TargeLayer_Jelly::AddMuBiao(int count, int index, int kind, int amount) {
    if (!dialogNode_) return;
    Node* marker = dialogNode_->getChildByName("targeNode");
    Vec2 at = marker ? marker->getPosition() : Vec2();
    // Only a lone score target is shown as a plain number; kind 0 among several targets becomes a
    // counter like the rest.
    if (count == 1 && index == 1 && kind == 0) {
        Label* label = Label::createWithBMFont("win_score.fnt", std::to_string(amount));
        if (!label) return;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(at);
        label->setScale(1);
        dialogNode_->addChild(label, 100);
        return;
    }
    JellyMuBiao* counter = JellyMuBiao::create(static_cast<FruitType_Jelly>(kind), amount, 1, 0);
    if (!counter) return;
    // Counters stand 80 apart, centred on x = 0: two sit at -40 and 40, three at -80, 0 and 80.
    // Only the marker's height is used.
    counter->setPosition(80.0f * index - 40.0f * count - 40.0f, at.y + 3);
    dialogNode_->addChild(counter);
}
