// The main menu: switches, music, more games and its red dot, the icon, the buttons and the back key.
#include <algorithm>

#include "engine/nodefile/NodeReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "menus/Menu_Scene.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/SceneRequests.h"
#include "tests/game/ScreenTestSupport.h"

using engine::Director;
using engine::Node;

// Drives the real menu scene through the fixture's fakes: a tap or key goes in, and the result is
// read from node visibility, stored keys, recorded sounds and bridge calls. Stored keys and bridge
// answers have to be set before openMenu, because the scene reads them while it opens. The audio
// and bridge records run on through a whole test, so a test that opens several menus compares
// running totals or differences.
class MenuSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
        engine::FileUtils::instance().setSearchPaths(GameApplication::searchPaths());
    }
    // The menu as the scene flow opens it.
    Menu_Scene* openMenu() {
        // The step lets the requested scene become the running one; screen gives null when another
        // kind of scene is running.
        showMainMenu();
        step();
        return screen<Menu_Scene>();
    }
    static bool shown(Menu_Scene* menu, const char* name) {
        // A name missing from the file counts as hidden, so a false result alone does not prove
        // that the node exists.
        Node* node = engine::findNodeInFile(menu->getRoot(), name);
        return node && node->isVisible();
    }
    int musicStarts() const {
        int n = 0;
        // The whole event text is compared, so a start without looping or of another track is not
        // counted.
        for (const std::string& e : audio_->eventTexts()) n += e == "playMusic menumusic.mp3 loop";
        return n;
    }
    int clicks() const { return countOf(audio_->effectsPlayed(), "effect-button_jelly.mp3"); }
};

TEST_F(MenuSceneTest, AFreshStoreShowsBothSwitchesOnAndStartsTheMusicOnce) {
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // A plain scene: only the loading and game scenes carry names.
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), "");
    for (const char* on : {"btMusicOn", "btSoundOn", "btPlay", "btRate", "btRank"})
        EXPECT_TRUE(shown(menu, on)) << on;
    // btMore and btIconTui stay hidden here because the bridge has been given no hasMore or
    // hasIcon answer of 1.
    for (const char* off : {"btMusicOff", "btSoundOff", "btIconTui", "btMore"})
        EXPECT_FALSE(shown(menu, off)) << off;
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 1.2f);
    EXPECT_EQ(audio_->musicPlaying(), "menumusic.mp3");
    EXPECT_TRUE(audio_->isMusicLooping());
    // The default of -1 tells an absent key from a stored 0. The menu writes the 0 when it starts
    // its music, and that is what keeps the next menu from starting it again.
    EXPECT_EQ(GameStore::getInt(GameKeys::kBackgroundMusic, -1), 0);

    // Back from the chapter list: the music goes on, not again from the start.
    Menu_Scene* again = openMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, menu);
    EXPECT_EQ(musicStarts(), 1);
    // After a level has played its own music, the next menu starts it again.
    GameStore::setInt(GameKeys::kBackgroundMusic, 1);
    openMenu();
    EXPECT_EQ(musicStarts(), 2);
}

TEST_F(MenuSceneTest, TheSwitchesShowTheirKeysAndFlipThem) {
    struct Case {
        int stored;  // -1: absent
        // Only an absent key or exactly 1 reads as on. A stored 2 shows the off face, and the tap
        // then writes 1, not 3 or 0.
        bool on;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        for (const char* key : {GameKeys::kSound, GameKeys::kMusic}) {
            // Both keys go, since the previous round's tap left a value behind. The key not under
            // test must be absent for the later check that it still reads -1.
            engine::Store::shared().erase(GameKeys::kSound);
            engine::Store::shared().erase(GameKeys::kMusic);
            if (c.stored != -1) GameStore::setInt(key, c.stored);
            Menu_Scene* menu = openMenu();
            ASSERT_NE(menu, nullptr);
            // The key names run crosswise to the buttons: kSound governs the btMusic faces and the
            // music volume, kMusic the btSound faces and the effects volume. Swapping them here
            // would make the checks look at the wrong switch.
            const bool music = std::string(key) == GameKeys::kSound;
            const char* onFace = music ? "btMusicOn" : "btSoundOn";
            const char* offFace = music ? "btMusicOff" : "btSoundOff";
            const float onVolume = music ? 1.0f : 1.2f;
            // Reads the volume afresh at each call, so the same lambda serves before and after the
            // tap.
            auto volume = [&] { return music ? audio_->musicVolume() : audio_->effectsVolume(); };
            EXPECT_EQ(shown(menu, onFace), c.on) << key << " " << c.stored;
            EXPECT_EQ(shown(menu, offFace), !c.on) << key << " " << c.stored;
            EXPECT_FLOAT_EQ(volume(), c.on ? onVolume : 0.0f) << key << " " << c.stored;

            const int clicksBefore = clicks();
            // The face now showing is the one to tap; the tap hides it and shows its partner, as
            // the next checks expect.
            tap(menu, c.on ? onFace : offFace);
            EXPECT_EQ(GameStore::getInt(key, -1), c.on ? 0 : 1) << key << " " << c.stored;
            EXPECT_EQ(shown(menu, onFace), !c.on) << key << " " << c.stored;
            EXPECT_EQ(shown(menu, offFace), c.on) << key << " " << c.stored;
            EXPECT_FLOAT_EQ(volume(), c.on ? 0.0f : onVolume) << key << " " << c.stored;
            // The other switch is left alone, and switches make no click.
            EXPECT_EQ(GameStore::getInt(music ? GameKeys::kMusic : GameKeys::kSound, -1), -1);
            EXPECT_EQ(clicks(), clicksBefore);
        }
    }
}

TEST_F(MenuSceneTest, TheRedDotReturnsOnlyInALaterHour) {
    // The answer has to be in place before the menu opens, because btMore is shown or hidden at
    // that time.
    bridge_->setAnswer("hasMore", 1);
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(shown(menu, "btMore"));
    EXPECT_TRUE(shown(menu, "number"));

    tap(menu, "btMore");
    EXPECT_FALSE(shown(menu, "number"));
    // The tap stores the hour stamp of the clock, and a later menu shows the dot again once the
    // current stamp differs. The default 0 cannot pass for a real stamp.
    EXPECT_EQ(GameStore::getInt(GameKeys::kMoreAdTime, 0), My_Class::getLocationTime());
    EXPECT_EQ(bridge_->countOf("ShowMoreAd"), 1);
    EXPECT_EQ(clicks(), 1);

    // Later in the same hour, still no news.
    clock_->advance(20 * 60);
    // Twenty minutes stay within the hour only if the fixture's clock starts before about minute
    // 40, local time. The further 45 make 65 in all, which reaches a later hour from any starting
    // minute.
    EXPECT_FALSE(shown(openMenu(), "number"));
    clock_->advance(45 * 60);
    EXPECT_TRUE(shown(openMenu(), "number"));
}

TEST_F(MenuSceneTest, WithoutMoreGamesThePlayButtonSitsLower) {
    // Opens a fresh menu for each answer and reports the button's height, or 0 if no menu came up.
    auto playY = [&](int hasMore) {
        bridge_->setAnswer("hasMore", hasMore);
        Menu_Scene* menu = openMenu();
        return menu ? engine::findNodeInFile(menu->getRoot(), "btPlay")->getPositionY() : 0.0f;
    };
    const float withMore = playY(1);
    EXPECT_FLOAT_EQ(playY(0), withMore - 40);
    // An answer of 2 is laid out like 0: only 1 counts as having more games.
    EXPECT_FLOAT_EQ(playY(2), withMore - 40);
    // Where the file puts it, once laid out for the screen.
    Node* file = engine::NodeReader::createNode("Layer.csb");
    ASSERT_NE(file, nullptr);
    // The loaded tree hangs under no parent, so this reference holds it until the test ends.
    engine::RefPtr<Node> keep(file);
    file->setContentSize(Director::getInstance().getVisibleSize());
    // The size is set and the layout applied by hand, because the raw file position may differ
    // from the one for this screen. The result equals withMore, so the 40 units are taken off only
    // when there are no more games.
    engine::Layout::applyLayout(file, Director::getInstance().getVisibleSize());
    EXPECT_FLOAT_EQ(engine::findNodeInFile(file, "btPlay")->getPositionY(), withMore);
}

TEST_F(MenuSceneTest, TheIconAdvertisementGoesWhereItsSlotIs) {
    EXPECT_NE(openMenu(), nullptr);
    // With no hasIcon answer the menu opens without asking for an icon, so the single call counted
    // below belongs to the second menu.
    EXPECT_EQ(bridge_->countOf("on_ShowIcon"), 0);
    bridge_->setAnswer("hasIcon", 1);
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(bridge_->countOf("on_ShowIcon"), 1);
    Node* slot = engine::findNodeInFile(menu->getRoot(), "btIconTui");
    ASSERT_NE(slot, nullptr);
    // The slot stays hidden even when an icon is offered; the menu only borrows its position and
    // size.
    EXPECT_FALSE(slot->isVisible());
    const engine::Vec2 world = menu->getRoot()->convertToWorldSpace(slot->getPosition());
    // Taking the last call also demands that nothing else is sent to the bridge after the icon
    // request while the menu opens.
    const BridgeCall& call = bridge_->calls().back();
    ASSERT_EQ(call.method, "on_ShowIcon");
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_FLOAT_EQ(call.args[0].f, world.x / 480);
    EXPECT_FLOAT_EQ(call.args[1].f, world.y / 800);
    // Position and size travel as fractions of the 480 x 800 view, the size first cut to 0.65. A
    // slot 96 wide would send 0.65 * 96 / 480 = 0.13.
    EXPECT_FLOAT_EQ(call.args[2].f, 0.65f * slot->getContentSize().width / 480);
    EXPECT_FLOAT_EQ(call.args[3].f, 0.65f * slot->getContentSize().height / 800);
}

TEST_F(MenuSceneTest, RateAndRankClickAndCallTheJavaSide) {
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu, "btRate");
    EXPECT_EQ(bridge_->countOf("on_Rate"), 1);
    EXPECT_EQ(GameStore::getInt(GameKeys::kRate, 0), 1);
    tap(menu, "btRank");
    EXPECT_EQ(bridge_->countOf("on_Rank"), 1);
    EXPECT_EQ(clicks(), 2);
    // Neither leaves the menu.
    step(2);
    // Two frames give a scene change time to happen, so finding the same menu shows that none was
    // requested.
    EXPECT_EQ(screen<Menu_Scene>(), menu);
}

TEST_F(MenuSceneTest, PlayHidesTheIconAndOpensTheChapterList) {
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu, "btPlay");
    EXPECT_EQ(clicks(), 1);
    // Checked before the step: the icon is hidden by the tap itself, while the menu is still the
    // running scene.
    EXPECT_EQ(bridge_->countOf("on_HideIconAd"), 1);
    step();
    EXPECT_EQ(screen<Menu_Scene>(), nullptr);
    const std::string opened = screenKind();
    // Opening the chapter list directly gives the kind to compare with, so the test need not name
    // that scene's class.
    showChapterList();
    step();
    EXPECT_EQ(screenKind(), opened);
}

TEST_F(MenuSceneTest, ThePlayButtonWobblesEveryFewSeconds) {
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Node* play = engine::findNodeInFile(menu->getRoot(), "btPlay");
    auto* button = dynamic_cast<engine::Button*>(play);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(button->getZoomScale(), -0.1f);
    // The first wobble starts at about 2 s, so at 1.9 s the button is still at rest.
    seconds(1.9);
    EXPECT_FLOAT_EQ(play->getScaleX(), 1);
    // One round: squash to 1.05 wide, stretch to 1.05 tall, a smaller squash, rest.
    float widest = 1, tallest = 1;
    // Sixty frames run from 1.9 s to 2.9 s, which covers the whole round. The peaks fall between
    // frames, hence the running maxima.
    for (int frame = 0; frame < 60; ++frame) {
        step();
        widest = std::max(widest, play->getScaleX());
        tallest = std::max(tallest, play->getScaleY());
    }
    // Frames of 1/60 s fall a little short of the peaks.
    EXPECT_NEAR(widest, 1.05f, 0.005f);
    EXPECT_NEAR(tallest, 1.05f, 0.005f);
    EXPECT_FLOAT_EQ(play->getScaleX(), 1);
    EXPECT_FLOAT_EQ(play->getScaleY(), 1);
    // And again 2.72 s after the first (at 4.72 s).
    seconds(1.7);
    EXPECT_FLOAT_EQ(play->getScaleX(), 1);
    seconds(0.3);
    EXPECT_NE(play->getScaleX(), 1);
}

TEST_F(MenuSceneTest, OnlyTheBackKeyAsksTheJavaSideToExit) {
    Menu_Scene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    engine::EventDispatcher* keys = Director::getInstance().getEventDispatcher();
    for (engine::KeyCode other : {engine::KeyCode::KEY_MENU, engine::KeyCode::KEY_ENTER}) {
        // Press and release are both sent, so the check holds whichever of the two the menu
        // listens to.
        keys->keyPressed(other);
        keys->keyReleased(other);
    }
    EXPECT_EQ(bridge_->countOf("on_Exit"), 0);
    EXPECT_FALSE(logHas("EXIT"));
    keys->keyPressed(engine::KeyCode::KEY_BACK);
    keys->keyReleased(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(bridge_->countOf("on_Exit"), 1);
    EXPECT_TRUE(logHas("EXIT"));
    step(2);
    // The key only asks for the exit; the menu itself stays up until the Java side acts.
    EXPECT_EQ(screen<Menu_Scene>(), menu);
}
