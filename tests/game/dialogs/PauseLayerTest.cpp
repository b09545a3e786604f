// The pause dialog: opened by the pause button, the back key and the return to the foreground; switches,
// resume, leaving.
#include <algorithm>
#include <fstream>

#include "dialogs/GameOver_Jelly.h"
#include "dialogs/PauseLayer_Jelly.h"
#include "engine/nodefile/Timeline.h"
#include "engine/ui/Button.h"
#include "menus/LevelScene.h"
#include "services/GameStore.h"
#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;

namespace {

// Covers two ways into the same dialog: the button and back key add it to the game layer, while
// the return to the foreground adds it to the running scene and pauses the engine. pauseIn()
// therefore takes the parent to search.
class PauseLayerTest : public BoardTest {
protected:
    // The dialog factory and blPause are static and would carry over into the next test, so both
    // are reset before the base fixture takes the board down.
    void TearDown() override {
        GameApplication::setPauseDialogFactory(nullptr);
        GameScene_Jelly::blPause = false;
        BoardTest::TearDown();
    }
    int played(const std::string& effect) const {
        std::vector<std::string> all = audio_->effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), effect));
    }
    // The pause dialog among the children of parent, or null.
    static PauseLayer_Jelly* pauseIn(Node* parent) {
        for (Node* child : parent->getChildren())
            if (auto* dialog = dynamic_cast<PauseLayer_Jelly*>(child)) return dialog;
        return nullptr;
    }
    // A tap on the middle of node, through the touch dispatch.
    void tap(Node* node) {
        ASSERT_NE(node, nullptr);
        // Aims at the middle of the node in world space. No frame is stepped afterwards, so a test
        // can check what the press does at once.
        Vec2 centre = node->convertToWorldSpace(
            Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        touches()->touchBegan(0, centre);
        touches()->touchEnded(0, centre);
    }
    void press(PauseLayer_Jelly* dialog, const char* name) { tap(findNodeInFile(dialog, name)); }
    // A node that is missing counts as hidden, so expecting false here does not prove that the
    // node exists.
    bool shown(PauseLayer_Jelly* dialog, const char* name) {
        Node* n = findNodeInFile(dialog, name);
        return n && n->isVisible();
    }
    // The HUD's pause button pressed; the dialog it opened, after it has
    // slid in and popped its buttons in.
    PauseLayer_Jelly* openByButton() {
        // The 90 frames are 1.5 s, enough for the slide and the buttons. The dialog may be null
        // when pausing was refused, so callers check it first.
        tap(g_->nodeDing->getChildByName("btPause"));
        PauseLayer_Jelly* dialog = pauseIn(g_);
        step(90);
        return dialog;
    }
};

TEST_F(PauseLayerTest, PauseButtonOpensTheDialogAndResumeClosesIt) {
    startBoard();
    PauseLayer_Jelly* dialog = openByButton();
    ASSERT_NE(dialog, nullptr);
    // The dialog leaves the game layer later in the test; this reference keeps it valid for the
    // getParent() check.
    RefPtr<PauseLayer_Jelly> keep(dialog);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
    EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
    EXPECT_TRUE(g_->getChildByName("DLGBK")->isVisible());
    // 0 marks a dialog opened in play; the foreground route sets 1. In this mode the engine keeps
    // running, which the slide and pop-in need.
    EXPECT_EQ(dialog->getForegroundFlag(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
    // Slid in from the right, 50 units up; every button popped in, then the second hook.
    EXPECT_NEAR(dialog->getPositionX(), 0, 0.01);
    EXPECT_NEAR(dialog->getPositionY(), 50, 0.01);
    ASSERT_EQ(dialog->getButtons().size(), 7u);
    for (Button* b : dialog->getButtons()) EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    // The first advertisement hook comes with the dialog and the second once the buttons are in,
    // one call each.
    EXPECT_EQ(bridge_->countOf("on_ShowPauseDlgAd0"), 1);
    EXPECT_EQ(bridge_->countOf("on_ShowPauseDlgAd1"), 1);
    // A touch on the board is swallowed by the dialog.
    down(2, 2);
    up();
    // The tap on cell (2, 2) must not start a chain under the dialog.
    EXPECT_TRUE(g_->vecSelFruits.empty());

    press(dialog, "btResume");
    // Play is released and the dimming hidden at the press itself, while the dialog is still
    // sliding out.
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_FALSE(g_->getChildByName("DLGBK")->isVisible());
    EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 1);
    EXPECT_EQ(played("effect-button_jelly.mp3"), 2);
    // Slides out to the left before it goes; a second press meanwhile changes nothing.
    step(6);
    // Pressed 6 frames into the slide-out. Had it counted, the scene would have changed to the
    // menu by the end of the test.
    press(dialog, "btMenu");
    step(12);
    // 6 + 12 = 18 frames after the resume the dialog has left its parent.
    EXPECT_EQ(dialog->getParent(), nullptr);
    step(30);
    EXPECT_EQ(Director::getInstance().getRunningScene(), g_->getParent());
    EXPECT_EQ(pauseIn(g_), nullptr);
}

// Each case sets one obstacle with the others clear, so a refusal can be put down to that
// condition. Refusing means no dialog and no button sound.
TEST_F(PauseLayerTest, PauseWaitsForAStillBoardAndNoHeldChain) {
    startBoard();
    struct Case {
        const char* what;
        int actions, downs;
        bool paused, chain;
    } cases[] = {
        {"effects running", 1, 0, false, false},
        {"pieces falling", 0, 2, false, false},
        {"a chain held", 0, 0, false, true},
        {"already paused", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // All the counters and the flag are written in every round, so nothing from the previous
        // case remains.
        g_->ActionCount = c.actions;
        g_->DownCount = c.downs;
        GameScene_Jelly::blPause = c.paused;
        if (c.chain) setChain({{2, 2}});
        g_->onPause(nullptr);
        EXPECT_EQ(pauseIn(g_), nullptr) << c.what;
        EXPECT_EQ(played("effect-button_jelly.mp3"), 0) << c.what;
        // Drops the held chain directly, since no touch is there to release it and it would block
        // the next case as well.
        g_->vecSelFruits.clear();
    }
}

// The same key is released twice, first with the engine paused and then resumed, so the difference
// in outcome comes from the director's state.
TEST_F(PauseLayerTest, BackKeyActsAsThePauseButtonUnlessTheEngineIsPaused) {
    startBoard();
    Director::getInstance().pause();
    touches()->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(pauseIn(g_), nullptr);
    Director::getInstance().resume();
    touches()->keyReleased(KeyCode::KEY_BACK);
    ASSERT_NE(pauseIn(g_), nullptr);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
}

TEST_F(PauseLayerTest, ForegroundFreezesTheLevelBehindItsOwnDimmingUntilResume) {
    GameScene_Jelly* game = launchLevel(35);
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();
    ASSERT_FALSE(GameScene_Jelly::blPause);
    // A native advertisement is ready, yet this dialog shows none.
    bridge_->setAnswer("hasNative", 1);
    GameApplication& app = GameApplication::startNative();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();

    Scene* scene = Director::getInstance().getRunningScene();
    PauseLayer_Jelly* dialog = pauseIn(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
    EXPECT_EQ(dialog->getForegroundFlag(), 1);
    EXPECT_EQ(GameStore::getInt(GameKeys::kPauseYaZhan, -1), 0);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_TRUE(Director::getInstance().isPaused());
    // No advertisement, its own dimming, in place at once with every button shown.
    EXPECT_EQ(bridge_->countOf("on_ShowPauseDlgAd0"), 0);
    EXPECT_EQ(bridge_->countOf("on_ShowNativeAd"), 0);
    EXPECT_EQ(dialog->getAdFlag(), 0);
    Node* dim = dialog->getChildByName("DLGBK");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(pictureOf(dim), "dlgbk_jelly.png");
    EXPECT_FALSE(game->getChildByName("DLGBK")->isVisible());
    EXPECT_NEAR(dialog->getPositionY(), 50, 0.01);
    for (Button* b : dialog->getButtons()) EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    // Frozen: nothing moves, however long the player waits.
    step(120);
    EXPECT_EQ(bridge_->countOf("on_ShowPauseDlgAd1"), 0);

    RefPtr<PauseLayer_Jelly> keep(dialog);
    press(dialog, "btResume");
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(dialog->getParent(), nullptr);
    step(60);
    EXPECT_EQ(bridge_->countOf("on_ShowPauseDlgAd1"), 0);
}

// Goes through absent, on, off and out-of-range settings and then flips both switches, comparing
// the stored key, the visible button and the volume every time.
TEST_F(PauseLayerTest, SwitchesFollowTheStoreAndToggleTheVolumes) {
    struct Case {
        int sound, music;  // stored "VelmoraSound" (music) and "VelmoraMusic" (effects); -1 absent
        bool musicOn, effectsOn;
    } cases[] = {{-1, -1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {2, 2, false, false}};
    // An absent key counts as on, 1 as on, and 0 as well as 2 as off. The absent case comes first,
    // before a round has written either key.
    for (const Case& c : cases) {
        startBoard();
        // The keys cross over: kSound governs the music and kMusic the effects. They are written
        // before the dialog opens because the buttons take their first state from them.
        if (c.sound >= 0) GameStore::setInt(GameKeys::kSound, c.sound);
        if (c.music >= 0) GameStore::setInt(GameKeys::kMusic, c.music);
        PauseLayer_Jelly* dialog = openByButton();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(shown(dialog, "btMusicOn"), c.musicOn) << c.sound;
        EXPECT_EQ(shown(dialog, "btMusicOff"), !c.musicOn) << c.sound;
        EXPECT_FLOAT_EQ(audio_->musicVolume(), c.musicOn ? 1.0f : 0.0f) << c.sound;
        EXPECT_EQ(shown(dialog, "btSoundOn"), c.effectsOn) << c.music;
        EXPECT_EQ(shown(dialog, "btSoundOff"), !c.effectsOn) << c.music;
        // Effects play at 1.2 when on and music at 1.0, so the two volumes are not
        // interchangeable.
        EXPECT_FLOAT_EQ(audio_->effectsVolume(), c.effectsOn ? 1.2f : 0.0f) << c.music;

        // Each switch flips its key, its buttons and its volume at once.
        press(dialog, c.musicOn ? "btMusicOn" : "btMusicOff");
        // A press stores 0 when the switch was on and 1 when it was off, so the stray value 2
        // becomes a plain 1.
        EXPECT_EQ(GameStore::getInt(GameKeys::kSound, -1), c.musicOn ? 0 : 1);
        EXPECT_EQ(shown(dialog, "btMusicOn"), !c.musicOn);
        EXPECT_EQ(shown(dialog, "btMusicOff"), c.musicOn);
        EXPECT_FLOAT_EQ(audio_->musicVolume(), c.musicOn ? 0.0f : 1.0f);
        press(dialog, c.effectsOn ? "btSoundOn" : "btSoundOff");
        EXPECT_EQ(GameStore::getInt(GameKeys::kMusic, -1), c.effectsOn ? 0 : 1);
        EXPECT_EQ(shown(dialog, "btSoundOn"), !c.effectsOn);
        EXPECT_FLOAT_EQ(audio_->effectsVolume(), c.effectsOn ? 0.0f : 1.2f);
        // The switches leave the dialog open.
        EXPECT_TRUE(GameScene_Jelly::blPause);
        EXPECT_EQ(dialog->getParent(), g_);
    }
}

// Both ways out replace the running scene: restart goes through the loading scene to a new game
// scene, and the menu button goes to the level list.
TEST_F(PauseLayerTest, RestartSetsTheLevelUpAgainAndMenuLeavesIt) {
    startBoard();
    PauseLayer_Jelly* dialog = openByButton();
    ASSERT_NE(dialog, nullptr);
    // Kept for comparing addresses; it is not used as a scene after the restart.
    Scene* before = Director::getInstance().getRunningScene();
    press(dialog, "btRestart");
    step(20);
    // The level opens again behind the loading screen's wait.
    ASSERT_NE(Director::getInstance().getRunningScene(), before);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), "LOADSCENE");
    step(200);
    Scene* after = Director::getInstance().getRunningScene();
    EXPECT_EQ(after->getName(), "GAMESCENE");
    // The new set-up holds play for its own intro.
    EXPECT_TRUE(GameScene_Jelly::blPause);

    // onPause() refuses while blPause is set, so the new level's intro has to finish before the
    // dialog can be opened again.
    for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();
    // The game layer is the first child of its scene. The old g_ belongs to the scene that was
    // replaced and must not be used here.
    auto* game = dynamic_cast<GameScene_Jelly*>(after->getChildren().at(0));
    ASSERT_NE(game, nullptr);
    game->onPause(nullptr);
    step(90);
    dialog = pauseIn(game);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btMenu");
    step(20);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), LevelScene::kSceneName);
}

// Pausing holds play before the dialog is certain to exist, so a failed load has to undo the hold.
// Both routes are tried, as each sets different state.
TEST_F(PauseLayerTest, ABrokenNodeFileNeverLeavesPlayHeld) {
    startBoard();
    // A broken "pauseNode.csb" found before the real one.
    const std::filesystem::path broken = dir_ / "broken";
    std::filesystem::create_directories(broken);
    std::ofstream(broken / "pauseNode.csb") << "{ not a node";
    auto& files = FileUtils::instance();
    std::vector<std::string> paths = files.getSearchPaths();
    // The search takes the first match, so putting the broken folder at the front hides the real
    // file without touching it.
    paths.insert(paths.begin(), broken.string());
    files.setSearchPaths(paths);

    g_->onPause(nullptr);
    EXPECT_EQ(pauseIn(g_), nullptr);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_FALSE(g_->getChildByName("DLGBK")->isVisible());

    // The foreground route gets its dialog from this factory. Here create() meets the broken file
    // too, and neither blPause nor the director's pause may remain set.
    GameApplication::setPauseDialogFactory([]() -> Node* { return PauseLayer_Jelly::create(); });
    GameApplication::startNative().applicationWillEnterForeground();
    EXPECT_EQ(pauseIn(Director::getInstance().getRunningScene()), nullptr);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_FALSE(Director::getInstance().isPaused());
}

// The time runs out while the last chain's turn is still on, so the turn's
// series decides; a pause at any moment of that turn (refused while the
// board moves, or on return to the foreground) still ends in the result.
TEST_F(PauseLayerTest, ATurnThatRanOutOfTimeIsDecidedAfterAPause) {
    for (const bool foreground : {false, true})
        for (const int at : {2, 8, 14, 18}) {
            SCOPED_TRACE(std::string(foreground ? "foreground" : "pause button") + ", " + std::to_string(at) +
                         " frames after the release");
            engine::Store::setShared(nullptr);
            startBoard(9, 9, "1[90#5|1:10]500");
            GameApplication::setPauseDialogFactory([]() -> Node* { return PauseLayer_Jelly::create(); });
            down(2, 2);  // the clock starts
            up();
            g_->MoveCount = 1;
            step(54);  // the last second ends 6 frames after the release
            for (int x : {2, 3, 4}) paint(x, 4, FT_Fruit1);
            drag({{2, 4}, {3, 4}, {4, 4}});
            up();
            ASSERT_TRUE(g_->blTurnPending);
            step(at);
            ASSERT_TRUE(g_->blTurnPending);
            if (foreground) {
                GameApplication::startNative().applicationDidEnterBackground();
                GameApplication::startNative().applicationWillEnterForeground();
            } else {
                tap(g_->nodeDing->getChildByName("btPause"));
            }
            PauseLayer_Jelly* dialog = pauseIn(Director::getInstance().getRunningScene());
            if (!dialog) dialog = pauseIn(g_);
            // The button is refused while the board moves.
            EXPECT_EQ(dialog != nullptr, foreground);
            if (dialog) {
                step(120);
                press(dialog, "btResume");
            }
            for (int i = 0; i < 60 * 10 && !childOf<GameOver_Jelly>(g_); ++i) step();

            EXPECT_EQ(g_->MoveCount, 0);
            EXPECT_FALSE(g_->blTurnPending);
            EXPECT_EQ(g_->GameOverArg, 0);
            EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
            GameScene_Jelly::blPause = false;
        }
}

}  // namespace
