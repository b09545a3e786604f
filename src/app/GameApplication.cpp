// The one application object: launch sequence, background and foreground handlers.
#include "app/GameApplication.h"

#include <algorithm>

#include "app/Load_Scene.h"
#include "app/SceneFlow.h"
#include "dialogs/PauseLayer_Jelly.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelRows.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/Tarn_AdSDK.h"

namespace {

constexpr const char* kLoadScene = "LOADSCENE";
constexpr const char* kGameScene = "GAMESCENE";
constexpr const char* kStoreFile = "velmora.db";
GameApplication::PauseDialogFactory& pauseDialogFactory() {
    static GameApplication::PauseDialogFactory factory;
    return factory;
}

bool runningSceneIs(const char* name) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene && scene->getName() == name;
}

}  // namespace

GameApplication& GameApplication::startNative() {
    static GameApplication* app = [] {
        // The dialogs and menus send the player to screens named up here.
        installSceneFlow();
        return new GameApplication();
    }();
    return *app;
}

void GameApplication::initSurfaceAttributes(engine::SurfaceAttributes& a) {
    a.redBits = 8;
    a.greenBits = 8;
    a.blueBits = 8;
    a.alphaBits = 8;
    a.depthBits = 24;
    a.stencilBits = 8;
}

const std::vector<std::string>& GameApplication::searchPaths() {
    static const std::vector<std::string> paths = {
        "background",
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
        "csb_ui/ui_win",
    };
    return paths;
}

void GameApplication::setPauseDialogFactory(PauseDialogFactory factory) {
    pauseDialogFactory() = std::move(factory);
}

bool GameApplication::openLevel(int level) {
    if (levelRowIndex(level) >= 0) {
        GameStore::setInt(GameKeys::kCurrentLevel, level);
        // A level opened by number also names its chapter, as choosing it in
        // the level selection does, so the HUD reads chapter-level.
        GameStore::setInt(GameKeys::kCurrentBigLevel, chapterOfLevel(level));
    }
    // A missing or unknown stored level would send the set-up past the
    // end of the level tables; level 1 opens instead.
    int stored = GameStore::getInt(GameKeys::kCurrentLevel, -1);
    if (levelRowIndex(stored) < 0) {
        VLOG("no level %d, opening level 1", stored);
        GameStore::setInt(GameKeys::kCurrentLevel, 1);
    }
    engine::Scene* scene = GameScene_Jelly::createScene();
    if (!scene) return false;
    engine::Director::getInstance().runWithScene(scene);
    return true;
}

bool GameApplication::applicationDidFinishLaunching() {
    setStartFailure("");
    stopRunning("");
    Tarn_AdSDK::on_ShowFullScreen();

    auto& director = engine::Director::getInstance();
    engine::View* view = director.getView();
    if (!view) {
        view = engine::View::create("Velmora");
        director.setView(view);
    }
    engine::Size design = engine::fitDesignSize(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    auto& files = engine::FileUtils::instance();
    // Launched again (tools, tests): a path already there is not added twice,
    // which would change no look-up but forget those found so far.
    const std::vector<std::string> present = files.getSearchPaths();
    for (const std::string& path : searchPaths())
        if (std::find(present.begin(), present.end(), path) == present.end()) files.addSearchPath(path);

    // The platform names a data folder; a store already installed (tests,
    // the simulator) is kept as it is.
    if (!launchSettings().dataDir.empty() && engine::Store::shared().path().empty())
        engine::Store::setShared(engine::Store::open(files.getWritablePath() + kStoreFile));
    GameStore::useProgressMerge();

    GameStore::setInt(GameKeys::kBackgroundMusic, 1);
    // Tests may have put their own in.
    if (!pauseDialogFactory())
        setPauseDialogFactory([]() -> engine::Node* { return PauseLayer_Jelly::create(); });

    // A level asked for by number (tools, the desktop's --level) opens
    // directly; a level that cannot be set up leaves nothing to show.
    if (launchSettings().level != 0) {
        if (!openLevel(launchSettings().level)) {
            setStartFailure(GameScene_Jelly::setupFailure());
            return false;
        }
        return true;
    }
    engine::Scene* loading = Load_Scene::createScene(Load_Scene::kModeStartUp);
    if (!loading) {
        setStartFailure("the loading screen cannot be built");
        return false;
    }
    director.runWithScene(loading);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    auto& director = engine::Director::getInstance();
    director.stopAnimation();
    if (runningSceneIs(kLoadScene)) director.resume();
    engine::Audio::instance().pauseMusic();
    // The system may end a background app without warning: save what waits.
    engine::Store::shared().flushPending();
}

void GameApplication::applicationWillEnterForeground() {
    auto& director = engine::Director::getInstance();
    director.startAnimation();
    if (runningSceneIs(kGameScene) && !GameScene_Jelly::blPause && !GameScene_Jelly::blVideo &&
        pauseDialogFactory()) {
        GameScene_Jelly::blPause = true;
        GameStore::setInt(GameKeys::kPauseYaZhan, 1);
        if (engine::Node* dialog = pauseDialogFactory()())
            director.getRunningScene()->addChild(dialog, 100);
        else
            GameScene_Jelly::blPause = false;  // nothing to resume from: play goes on
    }
    if (runningSceneIs(kLoadScene)) director.resume();
    engine::Audio::instance().resumeMusic();
}
