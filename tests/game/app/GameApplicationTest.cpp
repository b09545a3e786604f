// Launch sequence, fit rule, search paths and the background/foreground handlers.
#include <sqlite3.h>

#include "app/GameApplication.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "tests/game/GameTestSupport.h"

// Drives the application object through launch, background and foreground calls, then reads the
// outcome from the director, the store, the recorded bridge calls and the audio double. launch()
// hands a level over through the launch settings, while runNamedScene() shows a bare scene whose
// name alone decides how the handlers treat it. The pause flags of GameScene_Jelly and the pause
// dialog factory are static and outlive a test, so set-up and tear-down both clear them.
class GameApplicationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameScene_Jelly::blPause = false;
        GameScene_Jelly::blVideo = false;
        GameApplication::setPauseDialogFactory(nullptr);
    }
    void TearDown() override {
        // Factories installed by the tests capture a local counter by reference, so one left in
        // place would write to a dead variable in a later test.
        GameApplication::setPauseDialogFactory(nullptr);
        GameScene_Jelly::blPause = false;
        GameScene_Jelly::blVideo = false;
        GameTest::TearDown();
    }
    // startNative() returns the same object on each call, so settings stored through one app()
    // call are there for the next.
    GameApplication& app() { return GameApplication::startNative(); }
    // Level 0 asks for no level and leads to the loading screen. The settings are replaced on each
    // launch, so a level from an earlier launch does not carry over.
    bool launch(int level = 0) {
        engine::LaunchSettings s;
        s.level = level;
        app().setLaunchSettings(s);
        return app().applicationDidFinishLaunching();
    }
    // A running scene with a name, standing in for a loading or game scene.
    engine::Scene* runNamedScene(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        scene->setName(name);
        // A case that went to the background has stopped the loop, so it is started again before
        // the scene is switched.
        director().startAnimation();
        director().runWithScene(scene);
        // With a scene already running the switch happens on the next frame.
        if (director().getRunningScene() != scene) step();
        // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(director().getRunningScene(), scene);
        return scene;
    }
    engine::Director& director() { return engine::Director::getInstance(); }
};

TEST_F(GameApplicationTest, TheNativeHookMakesOneApplication) {
    EXPECT_EQ(&GameApplication::startNative(), &GameApplication::startNative());
    engine::SurfaceAttributes a;
    // Start values that differ from the expected ones, so the checks hold only if the call
    // overwrites them.
    a.depthBits = 0;
    a.alphaBits = 1;
    app().initSurfaceAttributes(a);
    // Only the sum is checked: 8 + 8 + 8 + 8 passes, and so would another split of 32.
    EXPECT_EQ(a.redBits + a.greenBits + a.blueBits + a.alphaBits, 32);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

TEST_F(GameApplicationTest, LaunchFitsTheDesignToTheFrame) {
    // The design is 480x800 and grows along one side until it has the frame's shape. A taller
    // frame keeps the width: 720x1280 gives 1280 * 480 / 720 = 853.333. A wider one keeps the
    // height: 1536x2048 gives 1536 * 800 / 2048 = 600.
    struct Case {
        float frameW, frameH, designW, designH;
    } cases[] = {
        {480, 800, 480, 800},  {720, 1280, 480, 853.333f}, {1080, 2340, 480, 1040},
        {800, 1280, 500, 800}, {1536, 2048, 600, 800},
    };
    for (const Case& c : cases) {
        // Launch keeps a view that is already there, so each case needs a fresh director with its
        // own view set before the launch. director() looks the instance up on each use, so no
        // reference is held across the reset.
        engine::Director::reset();
        director().setView(engine::View::create("Velmora", engine::Size(c.frameW, c.frameH)));
        ASSERT_TRUE(launch(1));
        engine::Size d = director().getVisibleSize();
        EXPECT_NEAR(d.width, c.designW, 0.01f) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(d.height, c.designH, 0.01f) << c.frameW << "x" << c.frameH;
    }
}

TEST_F(GameApplicationTest, LaunchRunsItsStepsAndOpensTheLoadingScreen) {
    // The music flag, the stats display and the frame interval all start at values the launch must
    // change, so a skipped step shows up below.
    GameStore::setInt(GameKeys::kBackgroundMusic, 0);
    GameStore::setInt(GameKeys::kCurrentLevel, 35);
    director().setDisplayStats(true);
    director().setAnimationInterval(0.5);
    ASSERT_TRUE(launch());

    // The advertisement comes first, before the level reports itself.
    ASSERT_FALSE(bridge_->calls().empty());
    // The text is the method name with its Java signature, where ()V means no arguments and no
    // result. countOf() takes the bare name.
    EXPECT_EQ(bridge_->calls()[0].text(), "on_FullScreen()V");
    EXPECT_EQ(bridge_->countOf("on_FullScreen"), 1);
    // No view was there: one was made.
    ASSERT_NE(director().getView(), nullptr);
    EXPECT_EQ(director().getView()->getTitle(), "Velmora");
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    const std::vector<std::string> expectedPaths = {"background",
                                                    "levelimage",
                                                    "load",
                                                    "map",
                                                    "number",
                                                    "sound",
                                                    "symbol",
                                                    "tmx_level",
                                                    "other",
                                                    "effect",
                                                    "csb_ui",
                                                    "csb_ui/ui_ding",
                                                    "csb_ui/ui_gameover",
                                                    "csb_ui/ui_gif",
                                                    "csb_ui/ui_help",
                                                    "csb_ui/ui_menu",
                                                    "csb_ui/ui_pause",
                                                    "csb_ui/ui_pub",
                                                    "csb_ui/ui_rate",
                                                    "csb_ui/ui_target",
                                                    "csb_ui/ui_video",
                                                    "csb_ui/ui_win"};
    // Comparing the vectors checks the order too, so moving an entry in the list fails here as
    // well as dropping one.
    EXPECT_EQ(engine::FileUtils::instance().getSearchPaths(), expectedPaths);
    // The menu after the loading screen starts its music.
    EXPECT_EQ(GameStore::getInt(GameKeys::kBackgroundMusic, -1), 1);
    // Launch only stores the music flag; nothing is playing yet at this point.
    EXPECT_EQ(audio_->musicTrack(), "");

    // No level is set up: the loading screen is the first scene.
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), "LOADSCENE");
    // Level 35 is in the store but a launch without a requested level neither opens nor changes
    // it.
    EXPECT_EQ(bridge_->countOf("RunGameStart"), 0);
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), 35);
}

TEST_F(GameApplicationTest, ASecondLaunchKeepsTheViewAndRedoesTheRest) {
    ASSERT_TRUE(launch(2));
    engine::View* view = director().getView();
    // The window was resized meanwhile.
    view->setFrameSize(engine::Size(1080, 2340));
    // A value other than 1, so the check below proves the second launch wrote the flag again.
    GameStore::setInt(GameKeys::kBackgroundMusic, 7);
    ASSERT_TRUE(launch(3));
    EXPECT_EQ(director().getView(), view);
    EXPECT_NEAR(director().getVisibleSize().height, 1040, 0.01f);
    EXPECT_EQ(GameStore::getInt(GameKeys::kBackgroundMusic, -1), 1);
    // Its paths are not added twice.
    EXPECT_EQ(engine::FileUtils::instance().getSearchPaths(), GameApplication::searchPaths());
    // One advertisement per launch, so two after both.
    EXPECT_EQ(bridge_->countOf("on_FullScreen"), 2);
}

TEST_F(GameApplicationTest, ARequestedLevelIsStoredAndAnUnknownOneOpensLevelOne) {
    // A requested level wins over the stored one. Without a request the stored level opens if it
    // is known, otherwise level 1. The known numbers have a gap: 400 falls back to 1 although 451
    // and 483 open, and 484 is past the end.
    struct Case {
        int stored;     // -1: absent
        int requested;  // 0: none
        int opened;
    } cases[] = {
        {-1, 35, 35}, {12, 0, 12}, {12, 451, 451}, {-1, 0, 1},
        {400, 0, 1},  {0, 0, 1},   {483, 0, 483},  {484, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case starts without the key, because an absent level and a stored 0 are separate
        // rows of the table.
        engine::Store::shared().erase(GameKeys::kCurrentLevel);
        if (c.stored != -1) GameStore::setInt(GameKeys::kCurrentLevel, c.stored);
        bridge_->clearCalls();
        // A plain launch shows the loading screen; the stored level opens as it does after it.
        ASSERT_TRUE(c.requested ? launch(c.requested) : GameApplication::openLevel(0));
        // The level really opened is written back, so a stored 400 reads 1 afterwards.
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), c.opened) << c.stored << " " << c.requested;
        // The last call is the one compared, since a launch sends its advertisement call before
        // the level reports itself.
        EXPECT_EQ(bridge_->calls().back().text(), "RunGameStart(I)V " + std::to_string(c.opened));
    }
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndTheMusic) {
    // The loading scene is the one that comes out unpaused, since a paused director would hold up
    // its progress; the others keep the pause they had.
    struct Case {
        const char* scene;
        bool pausedAfter;
    } cases[] = {{"LOADSCENE", false}, {"GAMESCENE", true}, {"", true}};
    for (const Case& c : cases) {
        runNamedScene(c.scene);
        // The director is paused while its loop runs, so the two checks below can tell the stopped
        // loop from the pause state.
        director().pause();
        director().startAnimation();
        audio_->playMusic("gamemusic_jelly.mp3", true);
        app().applicationDidEnterBackground();
        EXPECT_FALSE(director().isAnimating()) << c.scene;
        EXPECT_EQ(director().isPaused(), c.pausedAfter) << c.scene;
        EXPECT_TRUE(audio_->isMusicPaused());
        // Lifts the pause the last two cases leave behind, so the next scene switch starts from a
        // running director.
        director().resume();
    }
}

TEST_F(GameApplicationTest, ForegroundPausesARunningLevelBehindThePauseDialog) {
    int made = 0;
    // The counter catches a second dialog, and the name lets the test find the node on the scene.
    GameApplication::setPauseDialogFactory([&] {
        ++made;
        engine::Node* dialog = engine::Node::create();
        dialog->setName("pause");
        return dialog;
    });
    engine::Scene* scene = runNamedScene("GAMESCENE");
    audio_->playMusic("gamemusic_jelly.mp3", true);
    // Going to the background first stops the loop and pauses the music, so the checks after the
    // return show that both were started again.
    app().applicationDidEnterBackground();
    app().applicationWillEnterForeground();

    EXPECT_TRUE(director().isAnimating());
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_TRUE(GameScene_Jelly::blPause);
    // This entry is written together with the pause flag when the dialog opens; the tests where
    // none opens find it absent.
    EXPECT_EQ(GameStore::getInt(GameKeys::kPauseYaZhan, 0), 1);
    EXPECT_EQ(made, 1);
    // Beside the game layer, on the scene itself.
    engine::Node* dialog = scene->getChildByName("pause");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
}

TEST_F(GameApplicationTest, ForegroundLeavesPausedLevelsAndOtherScenesAlone) {
    struct Case {
        const char* scene;
        bool blPause, blVideo;
        bool pausedAfter;
    } cases[] = {
        {"GAMESCENE", true, false, true},    // a dialog is already open
        {"GAMESCENE", false, true, true},    // the bonus video was offered
        {"", false, false, true},            // menu or selection screen
        {"LOADSCENE", false, false, false},  // loading must never stay paused
    };
    int made = 0;
    // The factory works here, so a missing dialog comes from the handler's own decision and not
    // from having nothing to show.
    GameApplication::setPauseDialogFactory([&] {
        ++made;
        return engine::Node::create();
    });
    for (const Case& c : cases) {
        engine::Scene* scene = runNamedScene(c.scene);
        GameScene_Jelly::blPause = c.blPause;
        GameScene_Jelly::blVideo = c.blVideo;
        // Each case returns to the foreground already paused, which shows whether the handler
        // lifts the pause or leaves it.
        director().pause();
        audio_->playMusic("menumusic.mp3", true);
        audio_->pauseMusic();
        app().applicationWillEnterForeground();
        EXPECT_TRUE(director().isAnimating()) << c.scene;
        EXPECT_EQ(director().isPaused(), c.pausedAfter) << c.scene;
        EXPECT_TRUE(audio_->isMusicPlaying()) << c.scene;
        // The scenes are created empty, so a child could only be a dialog added by the handler.
        EXPECT_EQ(scene->getChildrenCount(), 0u) << c.scene;
        EXPECT_EQ(GameScene_Jelly::blPause, c.blPause) << c.scene;
    }
    EXPECT_EQ(made, 0);
    // The default of -1 comes back only if none of the cases wrote the entry.
    EXPECT_EQ(GameStore::getInt(GameKeys::kPauseYaZhan, -1), -1);
}

TEST_F(GameApplicationTest, WithoutAPauseDialogTheLevelIsNotFrozen) {
    // Set-up cleared the factory, so no dialog can be made. Setting blPause anyway would freeze
    // the level with nothing on screen to release it, so neither the flag nor the store entry may
    // change.
    runNamedScene("GAMESCENE");
    app().applicationWillEnterForeground();
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getInt(GameKeys::kPauseYaZhan, -1), -1);
}

TEST_F(GameApplicationTest, TheTestLauncherReachesTheGameLayerOfEachLevel) {
    GameScene_Jelly* first = launchLevel(35);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CurLevel, 35);
    // A second level replaces the first scene.
    GameScene_Jelly* second = launchLevel(69, engine::Size(1080, 2340));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->CurLevel, 69);
    EXPECT_FLOAT_EQ(second->VisibleSize.height, 1040);
    // The list stays at 22 entries after two levels, so opening another one adds no duplicates.
    EXPECT_EQ(engine::FileUtils::instance().getSearchPaths().size(), 22u);
}

TEST_F(GameApplicationTest, ALevelOpenedByNumberAlsoNamesItsChapter) {
    struct Case {
        int level, chapter;
        const char* label;
    };
    // A chapter takes 64 levels, so 69 is 69 - 64 = 5 in chapter 2. Chapter 5 starts after 4 * 64
    // = 256 and does not end at 64: 350 is 5-94, where plain division would give chapter 6.
    for (const Case& c : {Case{35, 1, "1-35"}, Case{69, 2, "2-5"}, Case{320, 5, "5-64"}, Case{350, 5, "5-94"},
                          Case{451, 5, "5-195"}}) {
        GameScene_Jelly* game = launchLevel(c.level);
        ASSERT_NE(game, nullptr) << c.level;
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, -1), c.chapter) << c.level;
        // The cast gives null both for a missing child and for one that is not a text, and the
        // assertion below stops the test in either case.
        auto* label = dynamic_cast<engine::Text*>(game->nodeDing->getChildByName("lbLevel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label) << c.level;
    }
}

TEST_F(GameApplicationTest, BackgroundSavesWritesThatALockHeldBack) {
    // Another connection holds the file while the game writes.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &holder), SQLITE_OK);
    // The exclusive transaction bars other connections from writing until the COMMIT, so the value
    // set next stays pending in the store.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameStore::setInt("VelmoraScore035", 120);
    EXPECT_EQ(engine::Store::shared().pendingCount(), 1u);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    app().applicationDidEnterBackground();
    EXPECT_EQ(engine::Store::shared().pendingCount(), 0u);
    // Opening the file anew drops what the old store held in memory, so the value read next comes
    // from the disk.
    engine::Store::setShared(engine::Store::open(storePath()));
    EXPECT_EQ(GameStore::getInt("VelmoraScore035", 0), 120);
}

// A launch while another program holds the store with a lock that keeps
// readers out: every read gives its default, so the win of level 5 below
// rests on "no best score" and "level 6 locked". Once the lock goes, the
// file keeps the better best score and both levels' stars.
TEST_F(GameApplicationTest, AWinWrittenWhileTheStoreCouldNotBeReadLowersNoProgress) {
    // The progress to protect: best score 900 and three stars on level 5, and two stars on level
    // 6.
    GameStore::setLevelInt(GameKeys::kBestScore, 5, 900);
    GameStore::setLevelInt(GameKeys::kXingCurrent, 5, 3);
    GameStore::setLevelInt(GameKeys::kXingCurrent, 6, 2);
    // The game's store is let go before the lock is taken, so the one opened afterwards meets the
    // lock from its start.
    engine::Store::setShared(nullptr);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &holder), SQLITE_OK);
    // In this locking mode SQLite keeps its lock after the COMMIT until the connection closes. The
    // insert is there to take the write lock; its row is not read again.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                           "INSERT INTO entries VALUES('VelmoraHeld', 1); COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    engine::Store::setShared(engine::Store::open(storePath()));

    GameScene_Jelly* game = launchLevel(5);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 5, 0), 0);  // hidden by the lock
    // Both results are worse than the saved ones, 400 against 900 and one star against three, but
    // look like a first win while the reads give defaults.
    game->Score = 400;
    game->StarCount = 1;
    game->SaveWonLevel();
    EXPECT_GT(engine::Store::shared().pendingCount(), 0u);

    // Closing the connection releases the lock, which has to happen before the flush can reach the
    // file.
    sqlite3_close(holder);
    EXPECT_TRUE(engine::Store::shared().flushPending());
    engine::Store::setShared(engine::Store::open(storePath()));
    // Best score and stars keep the higher value when the pending writes meet the file. The plain
    // score and the current level take the new one, so 400 replaces whatever was there.
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 5, -1), 900);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 5, -1), 3);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 6, -1), 2);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 5, -1), 400);
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), 5);
}
