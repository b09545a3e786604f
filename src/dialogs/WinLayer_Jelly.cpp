// The level-won dialog: records the result, shows the stars, score and level, may offer rating.
#include "dialogs/WinLayer_Jelly.h"

#include <string>

#include "dialogs/LevelResult.h"
#include "dialogs/RateLayer.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Records the win and shows its stars, score and level. init pauses the music and calls add_UI,
// which reads the stored result, records it, may put the rate dialog on top and then loads the
// node file. The stars are prepared there but start to move only in onEnter. The three buttons
// share leave, which closes the dialog before it asks for the next scene.
constexpr int kAdKind = 3;
constexpr int kRateZ = 110;
constexpr int kRateEvery = 7;  // levels between two rate offers
constexpr int kRateLastLevel = 64;
constexpr float kStarStagger = 0.3f;
constexpr float kStarSpin = 0.25f;
// The last level of each chapter: "next" opens the chapter list after it.
constexpr int kChapterEnds[] = {64, 128, 192, 256, 350};

bool endsChapter(int level) {
    for (int end : kChapterEnds)
        if (level == end) return true;
    return false;
}

}  // namespace

WinLayer_Jelly* WinLayer_Jelly::create() {
    return createAutoreleased<WinLayer_Jelly>();
}

bool WinLayer_Jelly::init() {
    if (!DialogFrame_Jelly::init()) return false;
    popIns_ = 0;
    Tarn_AdSDK::on_ShowWinDlgAd0();
    Audio::instance().pauseMusic();
    if (!add_UI()) {
        // A failed init leaves no dialog that could resume the music later, so it is done here.
        Audio::instance().resumeMusic();
        return false;
    }
    addTouch();
    return true;
}

bool WinLayer_Jelly::RateDue(int level, int stars, int rated, int offers) {
    // With offers at 1 the first level that qualifies is 8, as 8 > 7; with 2 it is 15. From 10
    // offers on the product is at least 70, beyond the last level allowed, so the rule can no
    // longer hold.
    return rated == 0 && level > kRateEvery * offers && level <= kRateLastLevel && stars == 3;
}

void WinLayer_Jelly::recordWin(int level) {
    recordWonLevel(level);
    Tarn_AdSDK::setUmeng(level, 1);
}

bool WinLayer_Jelly::add_UI() {
    const int level = storedCurrentLevel();
    const int score = GameStore::getLevelInt(GameKeys::kScore, level, 0);
    XingCount = GameStore::getLevelInt(GameKeys::kXingCurrent, level, 0);
    // Recording comes before the node file is loaded, so a failed load cannot lose the win.
    recordWin(level);
    bool advertisement = Tarn_AdSDK::hasNative(kAdKind) == 1;

    // Past the last level that offers it, any count means no more offers.
    const int offers = GameStore::getBoundedInt(GameKeys::kRateShowCount, 1, 0, kRateLastLevel);
    if (RateDue(level, XingCount, GameStore::getInt(GameKeys::kRate, 0), offers)) {
        // The offer counts as made even if the rate dialog then fails to load.
        GameStore::setInt(GameKeys::kRateShowCount, offers + 1);
        if (RateLayer* rate = RateLayer::create()) addChild(rate, kRateZ);
        // The native advertisement would sit under the rate dialog.
        advertisement = false;
    }

    visible_ = Director::getInstance().getVisibleSize();
    Node* node =
        loadDialogNodeAs(advertisement ? "winNodeAd.csb" : "winNode.csb", advertisement, kAdKind, false);
    if (!node) return false;

    // Pointers to the members let the loop fill the fields that RunXingAction reads later. A star
    // absent from the file stays null and is skipped there.
    Node** lit[3] = {&xing11, &xing21, &xing31};
    const char* litNames[3] = {"xing11", "xing21", "xing31"};
    for (int i = 0; i < 3; ++i) {
        Node* star = findNodeInFile(node, litNames[i]);
        *lit[i] = star;
        if (!star) continue;
        star->setVisible(false);
        star->setScale(0);
        // Earned stars become visible but keep scale 0, so they appear only as their action grows
        // them. With XingCount 2, xing31 stays hidden.
        if (i < XingCount) star->setVisible(true);
    }
    if (auto* label = dynamic_cast<Text*>(findNodeInFile(node, "lbScore")))
        label->setString(std::to_string(score));
    showChapterLevel(node);

    Button* restart = bindButton(node, "btRestart", [this](Ref* s) { restart_Jelly(s); });
    Button* next = bindButton(node, "btNext", [this](Ref* s) { next_jelly(s); });
    Button* close = bindButton(node, "btClose", [this](Ref* s) { home_jelly(s); });
    for (Button* b : {restart, next, close})
        if (b) b->setScale(0);
    RunAction(restart, 0.1f);
    RunAction(next, 0.3f);
    RunAction(close, 0.5f);
    return true;
}

void WinLayer_Jelly::onEnter() {
    DialogFrame_Jelly::onEnter();
    visible_ = Director::getInstance().getVisibleSize();
    RunXingAction();
}

void WinLayer_Jelly::RunXingAction() {
    Node* lit[3] = {xing11, xing21, xing31};
    // The limit of 3 guards the array should the stored count be larger.
    for (int i = 0; i < 3 && i < XingCount; ++i)
        if (lit[i]) RunXingAction(lit[i], i);
}

void WinLayer_Jelly::RunXingAction(Node* star, int i) {
    static const char* const kEmpty[3] = {"xing10", "xing20", "xing30"};
    auto burst = CallFunc::create([this, star, i] {
        if (!dialogNode_) return;
        if (ParticleSystem* sparkle = ParticleSystem::create("win_particle_xingxing.plist")) {
            // The star's position is relative to its own parent while the sparkle becomes a child
            // of dialogNode_, so the point is converted through world space.
            const Vec2 world = star->getParent()->convertToWorldSpace(star->getPosition());
            sparkle->setPosition(dialogNode_->convertToNodeSpace(world) + Vec2(0, 10));
            // Once the star has grown this mirrors the burst.
            sparkle->setScale(star->getScale() - 2);
            sparkle->setAutoRemoveOnFinish(true);
            dialogNode_->addChild(sparkle, 10);
        }
        // The empty star goes only once the lit one has reached full size, so its place is not
        // left blank meanwhile.
        if (Node* place = findNodeInFile(dialogNode_, kEmpty[i])) place->setVisible(false);
    });
    // Stars start at 0, 0.3 and 0.6 s and take 0.25 s each, so one finishes before the next
    // begins; the third bursts at about 0.85 s.
    star->runAction(Sequence::create(
        DelayTime::create(kStarStagger * i),
        Spawn::create(RotateBy::create(kStarSpin, 360), ScaleTo::create(kStarSpin, 1.0f)), burst));
}

void WinLayer_Jelly::RunShowAd1() {
    Tarn_AdSDK::on_ShowWinDlgAd1();
}

void WinLayer_Jelly::restart_Jelly(Ref*) {
    leave(Leave::Replay);
}

void WinLayer_Jelly::next_jelly(Ref*) {
    leave(Leave::Next);
}

void WinLayer_Jelly::home_jelly(Ref*) {
    leave(Leave::LevelList);
}

void WinLayer_Jelly::leave(Leave where) {
    // closeToGame removes the dialog, yet the switch and the calling button handler still have to
    // finish.
    RefPtr<WinLayer_Jelly> keep(this);
    closeToGame();
    switch (where) {
        case Leave::Replay:
            playCurrentLevel();
            break;
        case Leave::LevelList:
            showLevelSelection();
            break;
        case Leave::Next: {
            // The finished level is read before the stored one moves on, because the chapter test
            // needs the old number. Level 64 stores 65 and opens the chapter list; level 65 stores
            // 66 and plays on.
            const int level = storedCurrentLevel();
            GameStore::setInt(GameKeys::kCurrentLevel, level + 1);
            if (endsChapter(level))
                showChapterList();
            else
                playCurrentLevel();
            break;
        }
    }
}
