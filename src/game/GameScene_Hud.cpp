// The HUD: binding the children of "gameDing.csb" and placing the target counters.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/TargeLayer_Jelly.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "services/Chapters.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {
// The cast yields null for a child of another type as well as for a missing one, so callers have a
// single null test to make. The parent itself must not be null.
Text* textChild(Node* parent, const char* name) {
    return dynamic_cast<Text*>(parent->getChildByName(name));
}
}  // namespace

// Copies MoveCount, Score and CurLevel into the labels once, so they must be set before this runs.
// A missing child leaves its member null.
void GameScene_Jelly::getNode() {
    if (!nodeDing) return;

    if (auto* pause = dynamic_cast<Button*>(nodeDing->getChildByName("btPause"))) {
        pause->setPressedActionEnabled(true);
        pause->setZoomScale(-0.1f);
        pause->addClickEventListener([this](Ref* sender) { onPause(sender); });
    }
    spTime = nodeDing->getChildByName("spTime");
    spMove = nodeDing->getChildByName("spMove");
    if (spTime) spTime->setVisible(false);
    if (spMove) spMove->setVisible(false);

    lbMove = textChild(nodeDing, "lbMove");
    if (lbMove) lbMove->setString(std::to_string(MoveCount));
    lbTarge = textChild(nodeDing, "lbTarge");
    // Hidden but kept: AddMuBiao_Jelly takes its position and draw level for the counters.
    if (lbTarge) lbTarge->setVisible(false);
    lbScore = textChild(nodeDing, "lbScore");
    if (lbScore) lbScore->setString(std::to_string(Score));

    if (Text* level = textChild(nodeDing, "lbLevel")) level->setString(chapterLevelText(CurLevel));

    barStar = dynamic_cast<LoadingBar*>(nodeDing->getChildByName("LoadingBar_1"));
    if (barStar) {
        barStar->setAnchorPoint(Vec2(0.5f, 0.5f));
        barStar->setPercent(0);
    }
    spStar11 = nodeDing->getChildByName("spStar11");
    spStar21 = nodeDing->getChildByName("spStar21");
    spStar31 = nodeDing->getChildByName("spStar31");
    for (Node* star : {spStar11, spStar21, spStar31})
        if (star) star->setVisible(false);
}

// The target dialog gets the target even when there is no HUD to hold a counter.
void GameScene_Jelly::AddMuBiao_Jelly(int count, int index, int type, int value) {
    if (layerTarge) layerTarge->AddMuBiao(count, index, type, value);
    if (!nodeDing) return;

    // Counters stand 62 apart, centred on the score target's label.
    Vec2 anchor = lbTarge ? lbTarge->getPosition() : Vec2();
    // With count 3, indexes 1, 2 and 3 give offsets -62, 0 and 62; with count 2 they give -31 and
    // 31.
    float x = anchor.x + index * 62 - count * 62 / 2.0f - 31;
    float y = anchor.y - 2;
    // Drawn at the label's level so the HUD's target panel stays behind them.
    const int z = lbTarge ? lbTarge->getLocalZOrder() : 0;
    if (JellyMuBiao* counter = JellyMuBiao::create(static_cast<FruitType_Jelly>(type), value, 0, 0)) {
        counter->setPosition(x, y);
        nodeDing->addChild(counter, z);
        vecMuBiao.pushBack(counter);
    }

    // The two emptiness tests also keep both remainders below from dividing by zero.
    if (type != FT_ClearMacNumber || ColorCount < 1 || LevelColors.empty()) return;
    for (int i = 0; i < value; ++i) {
        // An empty range would divide by zero: every entry then asks for the minimum.
        int range = MacNumberMax - MacNumberMin;
        // The maximum itself is never drawn: 3 and 6 give 3 to 5.
        int number = range > 0 ? MacNumberMin + static_cast<int>(lrand48() % range) : MacNumberMin;
        // The second remainder wraps draws past the end of the list: with ColorCount 5 and three
        // colours, draw 4 takes entry 1.
        int colour = LevelColors[static_cast<std::size_t>(lrand48() % ColorCount) % LevelColors.size()];
        if (JellyMuBiao* entry = JellyMuBiao::create(static_cast<FruitType_Jelly>(colour), number, 0, 1)) {
            // All entries share the counter's position, so they lie stacked.
            entry->setPosition(x, y);
            nodeDing->addChild(entry, z);
            vecNumberMuBiao.pushBack(entry);
        }
    }
}
