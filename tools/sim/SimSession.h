// One headless run of a level: engine services, launch, stepping.
#pragma once

#include <memory>
#include <string>

#include "tools/sim/SimEvents.h"
#include "tools/sim/SimOptions.h"

namespace engine {
class ManualClock;
}
class SteppedBridgeTimer;
class GameScene_Jelly;

namespace velmora::sim {

class FingerObserver;

// Builds a fresh engine world (director on a manual clock whose wall time is
// the seed, a view of the chosen frame, the asset tree, the store, sound and
// Java side recorded into one event log, bridge queries answered as
// --bridge and --bridge-answers say, 0 without them), launches the game on
// a level and finds its game layer.
class SimSession {
public:
    SimSession() = default;
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // False with error set when the level could not be set up. Level 0
    // launches as the application does, from the start-up loading screen.
    bool start(const SimOptions& options, int level, std::string& error);
    // Steps frames of frameSeconds (1/60 s unless given) until play is
    // released (the target intro has closed and the board stands still), at
    // most maxSeconds of them. Returns the frames run.
    int advanceUntilPlay(double maxSeconds = 5.0, double frameSeconds = 1.0 / 60.0);
    // Steps n frames of 1/60 s; after each, the Java side's late answers
    // (videoOK) whose moment has come are sent from another thread, and
    // pictures loading in the background arrive by the next frame. With
    // --kill-after-win, a frame that ends that long after the win was first
    // seen kills the process (SIGKILL: no clean-up, as a phone's system ends
    // an app).
    void step(int frames);
    // Steps one frame of that many seconds (the bot's coarse frames).
    void stepBy(double seconds);

    // The running level's game layer (null before start).
    GameScene_Jelly* game() const;
    int level() const { return level_; }
    int64_t seed() const { return seed_; }
    // Every sound played and bridge call made since the start, in order.
    const SimEventLog& events() const { return *events_; }
    // Told of every finger event on cells (null: none); not owned.
    void setFingerObserver(FingerObserver* observer) { fingerObserver_ = observer; }
    FingerObserver* fingerObserver() const { return fingerObserver_; }

private:
    // Points the file look-ups at the options' assets.
    static void useAssets(const SimOptions& options);
    void killIfWonLongEnough(double frameSeconds);
    std::shared_ptr<SimEventLog> events_ = std::make_shared<SimEventLog>();
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<SteppedBridgeTimer> bridgeTimer_;
    int level_ = 0;
    int64_t seed_ = 0;
    FingerObserver* fingerObserver_ = nullptr;
    double killAfterWin_ = -1;  // --kill-after-win
    double wonFor_ = -1;        // game time since the frame the win was first seen in; -1 before
};

// The asset folder: the one given, else the build's own.
std::string defaultAssetRoot();

}  // namespace velmora::sim
