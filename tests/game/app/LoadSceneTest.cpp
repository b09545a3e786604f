// The loading screen: start-up preloading and its end on the menu, the level-mode wait.
#include <iterator>

#include "app/PreloadPictures.h"
#include "app/PreloadSounds.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "menus/Menu_Scene.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/SceneRequests.h"
#include "tests/game/ScreenTestSupport.h"
#include "tests/game/app/PreloadLists.h"

using engine::Director;

// Takes the loading screen through its two modes: start-up, which requests the pictures, preloads
// the sounds and opens the menu, and level mode, which waits and opens the stored level. Picture
// requests are collected in requests_ and answered by deliver(), so a test decides how far loading
// has got, and seconds() moves the game time on. One test removes that hook and uses the real
// loader. The sprite frame cache is shared between tests and reset around each, since a sheet left
// loaded would satisfy the sheet check too early.
class LoadSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SpriteFrameCache::reset();
    }
    void TearDown() override {
        engine::SpriteFrameCache::reset();
        ScreenTest::TearDown();
    }
    std::string sceneName() const {
        // No running scene and a scene without a name both give an empty string.
        engine::Scene* scene = Director::getInstance().getRunningScene();
        return scene ? scene->getName() : "";
    }
};

TEST_F(LoadSceneTest, StartUpAsksForEveryPictureInOrderAndNoAdvertisement) {
    ASSERT_TRUE(launchApp());
    EXPECT_EQ(sceneName(), "LOADSCENE");
    Load_Scene* load = screen<Load_Scene>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->getMode(), 0);

    // The size check must stop the test on failure, because the loop below uses the same index in
    // both lists.
    ASSERT_EQ(requests_.size(), std::size(expected::kPictures));
    for (std::size_t i = 0; i < requests_.size(); ++i)
        EXPECT_EQ(requests_[i].name, expected::kPictures[i]) << i;
    // Only the sheet picture and the last one carry a tag.
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        // Indexes count from zero, so 194 is the last of 195 pictures.
        const std::string expected = i == 101 ? "effect" : i == 194 ? "OVER" : "";
        EXPECT_EQ(Load_Scene::preloadTag(i), expected) << i;
    }
    EXPECT_EQ(requests_[101].name, "effect.png");

    // Start-up does not even ask for a native advertisement, unlike level mode, which asks once.
    EXPECT_EQ(bridge_->countOf("hasNative"), 0);
    EXPECT_EQ(load->getNativeBox(), nullptr);
    // The bar only times the screen; the picture under it is what shows.
    ASSERT_NE(load->getProgressBar(), nullptr);
    EXPECT_FALSE(load->getProgressBar()->isVisible());
    ASSERT_NE(load->getLoadingPicture(), nullptr);
    EXPECT_TRUE(load->getLoadingPicture()->isVisible());
    EXPECT_FLOAT_EQ(load->getLoadingPicture()->getPositionY(), 400 + 10);
}

TEST_F(LoadSceneTest, TheMenuComesOnlyAfterTheLastPictureAndTheSounds) {
    ASSERT_TRUE(launchApp());
    Load_Scene* load = screen<Load_Scene>();
    ASSERT_NE(load, nullptr);
    // Drops the sounds logged during the launch, because the preload list is later compared as a
    // whole.
    audio_->clearEvents();
    // Everything but the last picture arrives, which must keep the screen waiting however long it
    // takes.
    deliver(requests_.size() - 1);
    // The sheet's frames came in with its picture.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSheetLoaded("effect.plist"));
    seconds(5);
    EXPECT_EQ(sceneName(), "LOADSCENE");
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(audio_->events().empty());
    // The bar creeps by one every 0.2 s while waiting.
    EXPECT_NEAR(load->getProgressBar()->getPercentage(), 25, 1);

    deliver(1);
    EXPECT_TRUE(load->isDone());
    std::vector<std::string> preloads;
    // All music comes before the effects, each in list order.
    for (const char* m : expected::kMusic) preloads.push_back(std::string("preloadMusic ") + m);
    for (const char* e : expected::kEffects) preloads.push_back(std::string("preloadEffect ") + e);
    EXPECT_EQ(audio_->eventTexts(), preloads);

    // At most 0.2 s to notice, then 1.2 s of bar.
    seconds(1.2);
    EXPECT_EQ(sceneName(), "LOADSCENE");
    EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 0);
    // 1.2 + 0.25 = 1.45 s, just past the longest wait of 0.2 + 1.2 = 1.4 s.
    seconds(0.25);
    EXPECT_NE(screen<Menu_Scene>(), nullptr);
    EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 1);
}

TEST_F(LoadSceneTest, BlankPicturesCountAsArrived) {
    struct Case {
        const char* what;
        // Gets the index of a request and tells whether that picture arrives blank; the first case
        // picks 3, 13, 23 and so on.
        std::function<bool(std::size_t)> blank;
    } cases[] = {
        {"every tenth", [](std::size_t i) { return i % 10 == 3; }},
        {"the sheet and the last", [](std::size_t i) { return i == 101 || i == 194; }},
        {"all", [](std::size_t) { return true; }},
    };
    for (const Case& c : cases) {
        // The requests and the count of delivered ones go back together, so delivery starts at the
        // first request of the new launch.
        requests_.clear();
        delivered_ = 0;
        log_.clear();
        ASSERT_TRUE(launchApp());
        // From the second case on the menu is still running, so the loading screen takes over on
        // the next frame.
        step();
        Load_Scene* load = screen<Load_Scene>();
        ASSERT_NE(load, nullptr) << c.what;
        deliverAll(c.blank);
        EXPECT_EQ(load->getArrived(), std::size(expected::kPictures)) << c.what;
        EXPECT_TRUE(load->isDone()) << c.what;
        EXPECT_TRUE(logHas("arrived blank")) << c.what;
        // Longer than the 1.4 s the screen needs at most after the last arrival.
        seconds(1.5);
        EXPECT_NE(screen<Menu_Scene>(), nullptr) << c.what;
    }
}

TEST_F(LoadSceneTest, TheRealLoaderDecodesEveryPictureAndEndsOnTheMenu) {
    // Without the recording hook the requests go to the real texture loader.
    Load_Scene::setPictureRequest(nullptr);
    engine::TextureCache::reset();  // nothing left by the cases before
    ASSERT_TRUE(launchApp());
    // Frames run while the loader threads decode; the arrivals come in order.
    for (int i = 0; i < 60 * 20 && !screen<Menu_Scene>(); ++i) {
        // Waiting for the loader before each frame keeps the result independent of how fast the
        // threads decode.
        engine::TextureCache::instance().waitForQuiet();
        step();
    }
    EXPECT_NE(screen<Menu_Scene>(), nullptr);
    EXPECT_NE(engine::TextureCache::instance().getTextureForKey("zylayer_jelly.png"), nullptr);
    EXPECT_TRUE(audio_->isMusicPreloaded("gamemusic_jelly.mp3"));
    // Every picture decoded, the scrambled background among them.
    EXPECT_EQ(logCount("cannot"), 0);
    EXPECT_EQ(logCount("arrived blank"), 0);
    // The background is cached under its full path, while the picture above is found by its plain
    // name.
    engine::Texture* background = engine::TextureCache::instance().getTextureForKey(
        engine::FileUtils::instance().fullPathForFilename("menuBk.jpg"));
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isPlaceholder());
    // Decoding the same file directly gives the pixels to compare with, so a wrongly decoded
    // background fails even if it is no placeholder.
    engine::Texture* decoded = My_Class::of_get_texture_decode("menuBk.jpg");
    EXPECT_EQ(background->pixels(), decoded->pixels());
}

TEST_F(LoadSceneTest, LevelModeWaitsThenOpensTheStoredLevel) {
    ASSERT_TRUE(launchLevel(3) != nullptr);
    // Differs from the running level 3, so ending on 35 proves the level was read from the store.
    GameStore::setInt(GameKeys::kCurrentLevel, 35);
    // The request comes from a paused engine, and the switch to the loading screen has to lift
    // that pause.
    Director::getInstance().pause();
    requests_.clear();
    bridge_->clearCalls();
    playCurrentLevel();
    step();
    ASSERT_EQ(sceneName(), "LOADSCENE");
    Load_Scene* load = screen<Load_Scene>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->getMode(), 1);
    // A paused engine would freeze the wait.
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(bridge_->countOf("hasNative"), 1);
    EXPECT_FLOAT_EQ(load->getLoadingPicture()->getPositionY(), 400 + 10);

    // The wait lasts a little over 3 s: the loading screen still shows at 3.0 s and the level is
    // there by 3.15 s.
    seconds(3.0);
    EXPECT_EQ(sceneName(), "LOADSCENE");
    seconds(0.15);
    ASSERT_EQ(sceneName(), "GAMESCENE");
    auto* game = screen<GameScene_Jelly>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->CurLevel, 35);
    EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 1);
}

TEST_F(LoadSceneTest, LevelModeMakesRoomForANativeAdvertisement) {
    ASSERT_TRUE(launchLevel(3) != nullptr);
    bridge_->setAnswer("hasNative", 1);
    bridge_->clearCalls();
    // This scene is created but never run, so the pointer held here keeps it alive for the checks.
    engine::RefPtr<Load_Scene> load(Load_Scene::create(1));
    ASSERT_NE(load, nullptr);
    engine::Sprite* box = load->getNativeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    const engine::Size size = box->getContentSize();
    // The position is the box's middle, so half the height below it is the bottom edge.
    const float bottom = box->getPositionY() - size.height / 2;
    // Taking off half the height leaves the bottom edge at 400 - 50 + 70 = 420, which puts the
    // picture at 420 - 80 = 340.
    EXPECT_FLOAT_EQ(box->getPositionY(), 400 - 50 + size.height / 2 + 70);
    EXPECT_FLOAT_EQ(load->getLoadingPicture()->getPositionY(), bottom - 80);
    ASSERT_EQ(bridge_->countOf("on_ShowNativeAd"), 1);
    const BridgeCall& call = bridge_->calls().back();
    ASSERT_EQ(call.args.size(), 4u);
    // Sizes and position go out as fractions of the 480x800 design, so the bottom edge is sent as
    // 420 / 800 = 0.525.
    EXPECT_FLOAT_EQ(call.args[0].f, size.width / 480);
    EXPECT_FLOAT_EQ(call.args[1].f, size.height / 800);
    EXPECT_FLOAT_EQ(call.args[2].f, bottom / 800);
    EXPECT_EQ(call.args[3].i, 1);
}

TEST_F(LoadSceneTest, ATouchOrTheLifecycleUnpausesTheEngine) {
    ASSERT_TRUE(launchApp());
    step();
    Director::getInstance().pause();
    engine::EventDispatcher* touches = Director::getInstance().getEventDispatcher();
    touches->touchBegan(0, engine::Vec2(240, 600));
    touches->touchEnded(0, engine::Vec2(240, 600));
    EXPECT_FALSE(Director::getInstance().isPaused());

    // Sent to the background and back mid-way, loading still completes.
    deliver(100);
    GameApplication::startNative().applicationDidEnterBackground();
    // The pause set while in the background must be lifted on return, or the loading screen would
    // stay frozen after the remaining pictures arrive.
    Director::getInstance().pause();
    GameApplication::startNative().applicationWillEnterForeground();
    deliverAll();
    seconds(1.5);
    EXPECT_NE(screen<Menu_Scene>(), nullptr);
}
