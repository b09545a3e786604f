// After the win: props left on the board fire, the rest of the budget flies in as props, then the won dialog.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "dialogs/WinLayer_Jelly.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"

using namespace engine;

namespace {

constexpr float kFireWait = 0.5f;  // pause before the props left on the board fire
constexpr int kFlightsPerPass = 5;
constexpr int kSecondsPerProp = 5;  // in a timed level five seconds count as one move
constexpr const char* kWonWait = "WONWAIT";
constexpr float kWonWaitStep = 0.25f;

bool isLineOrArea(FruitDJ_Jelly dj) {
    return dj == DJ_Heng || dj == DJ_Shu || dj == DJ_ZhouWei;
}

}  // namespace

bool GameScene_Jelly::WinHouFengKuang() {
    if (CollectWinProps()) {
        // The wait holds the board like any other animation; the chain list
        // already keeps the finger out.
        Node* wait = Sprite::create("kongge_jelly.png");
        if (!wait) wait = Node::create();
        wait->setPosition(-200, -200);
        wait->setVisible(false);
        addChild(wait, -1);
        ++ActionCount;
        wait->runAction(
            Sequence::create(MoveBy::create(kFireWait, Vec2(0, 0)), CallFunc::create([this, wait] {
                                 --ActionCount;
                                 DrawSelectDJ();
                                 Remove_SelFruits();
                                 wait->removeFromParent();
                             })));
        return true;
    }
    // Flights that find no piece to land on leave nothing to wait for: the
    // budget they spent is gone all the same, so go on until it is used up.
    while (MoveCount >= 1) {
        if (StartBonusFlights()) return false;
    }
    if (!blPause) {
        OpenWonDialog();
    } else if (!blWonShown && !getChildByName(kWonWait)) {
        // Held by another dialog (the pause dialog on return to the
        // foreground): the won dialog follows once play is released.
        Node* wait = Node::create();
        wait->setName(kWonWait);
        addChild(wait, -1);
        wait->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(kWonWaitStep), CallFunc::create([this, wait] {
                                 if (blPause) return;
                                 wait->removeFromParent();
                                 OpenWonDialog();
                             }))));
    }
    return false;
}

bool GameScene_Jelly::CollectWinProps() {
    vecSelFruits.clear();
    bool tongSe = false;
    for (int x = MinCol; x <= MaxCol; ++x)
        for (int y = MinRow; y <= MaxRow; ++y) {
            JellyMode* piece = ModeMap[x][y];
            if (!piece) continue;
            const FruitDJ_Jelly dj = piece->GetDJType();
            // One same-colour prop per pass: two would sweep the same colour.
            if (isLineOrArea(dj) || (dj == DJ_TongSe && !tongSe)) {
                tongSe = tongSe || dj == DJ_TongSe;
                vecSelFruits.pushBack(piece);
            }
        }
    return !vecSelFruits.empty();
}

bool GameScene_Jelly::StartBonusFlights() {
    const int s = blMoveMode ? 1 : kSecondsPerProp;
    const int start = MoveCount;
    const int floor = std::max(start - kFlightsPerPass * s, 0);
    const Vec2 from = nodeDing && lbMove ? nodeDing->convertToWorldSpace(lbMove->getPosition()) : Vec2();
    const int before = ActionCount;
    int order = 0;
    for (int m = start; m > floor; m -= s, ++order) {
        MoveCount = std::max(MoveCount - s, 0);
        static const FruitDJ_Jelly kinds[3] = {DJ_Heng, DJ_Shu, DJ_ZhouWei};
        RunFlyAddDJ(from, kinds[lrand48() % 3], order, MoveCount);
    }
    // A flight that started holds ActionCount until its prop is set, and
    // shows the budget when it takes off; without one the label is set here.
    if (ActionCount > before) return true;
    if (lbMove) lbMove->setString(std::to_string(MoveCount));
    return false;
}

void GameScene_Jelly::OpenWonDialog() {
    blWonShown = true;
    // The final score and stars, the video count and the dialog's own
    // records go to the store in one transaction.
    GameStore::Batch batch;
    SaveWonLevel();
    blPause = true;
    Audio::instance().playEffect("win_jelly.mp3");
    ShowDlgBk();
    if (blVideo)
        GameStore::setInt(GameKeys::kOverCountVideo, GameStore::getCount(GameKeys::kOverCountVideo) + 1);
    if (WinLayer_Jelly* dialog = WinLayer_Jelly::create()) {
        addChild(dialog, 100);
        return;
    }
    // Without its buttons the level would be stuck: leave as its home button would.
    VLOG("won dialog cannot be built");
    on_TouchResume();
    showLevelSelection();
}
