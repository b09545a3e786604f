// One headless run of a level: engine services, launch, stepping.
#include "tools/sim/SimSession.h"

#include <csignal>
#include <cstdio>

#include "app/GameApplication.h"
#include "engine/audio/Audio.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "services/BridgeTimer.h"
#include "services/Tarn_AdSDK.h"

#ifndef VELMORA_ASSET_ROOT
// Used only when the build does not define the root itself.
#define VELMORA_ASSET_ROOT "assets"
#endif

namespace velmora::sim {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

std::string defaultAssetRoot() {
    return VELMORA_ASSET_ROOT;
}

// The engine services touched here are shared by the whole process, so they outlive this object
// unless cut off here. FileUtils is left alone, which lets the next start keep its look-ups.
SimSession::~SimSession() {
    // Late answers of this run must not reach the next one.
    Tarn_AdSDK::setBackend(nullptr);
    engine::Director::reset();
    // Nothing still loading may reach the next session.
    engine::TextureCache::instance().waitForQuiet();
    // Cleared last, so that whatever the teardown or the wait has queued is dropped too.
    engine::MainQueue::instance().clear();
}

// Order matters: leftovers of an earlier run are drained, then clock, view, assets, store and
// recorders are put in place, and only then does the application launch, since launching already
// uses them. After a false return the partly built world stays until the destructor or another
// start clears it.
bool SimSession::start(const SimOptions& options, int level, std::string& error) {
    level_ = level;
    seed_ = options.seed;
    killAfterWin_ = options.killAfterWinSeconds;
    wonFor_ = -1;
    engine::TextureCache::instance().waitForQuiet();
    engine::MainQueue::instance().clear();
    engine::Director::reset();
    clock_ = std::make_shared<engine::ManualClock>(options.seed);
    auto& director = engine::Director::getInstance();
    director.setClock(clock_);
    director.setView(engine::View::create("Velmora", engine::Size(static_cast<float>(options.frameWidth),
                                                                  static_cast<float>(options.frameHeight))));

    useAssets(options);
    engine::ParticleSystem::setDrawn(options.drawn);
    if (options.storePath.empty())
        engine::Store::setShared(nullptr);
    else
        engine::Store::setShared(engine::Store::open(options.storePath));
    // A new log for each start keeps resultReports to one play. The sound and bridge recorders
    // share it, so their entries stand in one common order. References taken from events() must
    // not be kept across a start.
    events_ = std::make_shared<SimEventLog>(options.recordEvents);
    engine::Audio::instance().setBackend(std::make_unique<SimAudioRecorder>(events_));
    bridgeTimer_ = std::make_shared<SteppedBridgeTimer>(clock_);
    const BridgeAnswersFile* answers = options.bridgeAnswers ? &*options.bridgeAnswers : nullptr;
    Tarn_AdSDK::setBackend(
        std::make_unique<SimBridgeRecorder>(events_, makeSimAnswerer(options.bridge, answers, bridgeTimer_)));

    GameApplication& app = GameApplication::startNative();
    engine::LaunchSettings launch;
    launch.level = level;
    // Read back from FileUtils, so the launch uses the very root that useAssets settled on,
    // default included.
    launch.assetRoot = engine::FileUtils::instance().getAssetRoot();
    app.setLaunchSettings(launch);
    if (!app.applicationDidFinishLaunching()) {
        error = app.startFailure().empty() ? "level " + std::to_string(level) + " cannot be set up"
                                           : app.startFailure();
        return false;
    }
    // Level 0 is the application's own start: the loading screen.
    if (level != 0 && !game()) {
        error = "level " + std::to_string(level) + " has no game layer (set-up failed)";
        return false;
    }
    return true;
}

// Look-ups are kept only if the option asks for it and root, folder listings and search paths all
// match; a single difference forces the full reset, because a cached path could then point to the
// wrong file.
void SimSession::useAssets(const SimOptions& options) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string root = options.assetRoot.empty() ? defaultAssetRoot() : options.assetRoot;
    // The application adds only the paths it lacks, so a set-up just like
    // the last one leaves every look-up found so far in place.
    if (options.keepFileLookups && files.getAssetRoot() == root &&
        files.folderListings() == options.folderListings &&
        files.getSearchPaths() == GameApplication::searchPaths())
        return;
    engine::FileUtils::reset();
    files.setFolderListings(options.folderListings);
    files.setAssetRoot(root);
}

void SimSession::step(int frames) {
    for (int i = 0; i < frames; ++i) stepBy(kFrame);
}

// Needs a successful start first, as the clock and bridge timer are created there. The clock moves
// before the main loop, so the frame sees its new time; bridge answers that have come due follow
// the frame, and the kill check comes last, so it sees a win made in this very frame.
void SimSession::stepBy(double seconds) {
    // Background pictures arrive by the next frame, so every run is the same.
    engine::TextureCache::instance().waitForQuiet();
    const auto dt = static_cast<float>(seconds);
    clock_->advance(dt);
    engine::Director::getInstance().mainLoop(dt);
    bridgeTimer_->runDue();
    if (killAfterWin_ >= 0) killIfWonLongEnough(seconds);
}

void SimSession::killIfWonLongEnough(double frameSeconds) {
    const GameScene_Jelly* g = game();
    if (!g || !g->blWin) return;
    // The frame that first shows the win counts as 0, so a limit of 0 kills at once, and 0.05 at
    // 1/60 s a frame kills three frames later. The small tolerance below absorbs rounding in the
    // sum.
    wonFor_ = wonFor_ < 0 ? 0 : wonFor_ + frameSeconds;
    if (wonFor_ + 1e-9 < killAfterWin_) return;
    // SIGKILL leaves buffered output unwritten, so all streams are flushed first.
    std::fflush(nullptr);
    std::raise(SIGKILL);
}

// Adding 0.5 rounds the limit to the nearest whole frame: 5 s at 1/60 s gives 300, even if the
// division lands just below. A return equal to the limit does not tell whether play was released,
// so callers that care must check the state themselves.
int SimSession::advanceUntilPlay(double maxSeconds, double frameSeconds) {
    int limit = static_cast<int>(maxSeconds / frameSeconds + 0.5), n = 0;
    // Touch is taken only once nothing moves: a board with no chain is reshuffled first.
    auto held = [this] {
        // Fetched anew each time, since a step may replace the running scene.
        const GameScene_Jelly* g = game();
        return GameScene_Jelly::blPause || (g && (g->DownCount > 0 || g->ActionCount > 0));
    };
    while (n < limit && held()) {
        stepBy(frameSeconds);
        ++n;
    }
    return n;
}

// Searches the running scene's direct children on every call and caches nothing. Callers should
// ask again after stepping rather than keep the pointer.
GameScene_Jelly* SimSession::game() const {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene_Jelly*>(child)) return g;
    return nullptr;
}

}  // namespace velmora::sim
