// A Java side played in C++: offers everything, logs what it is asked, answers videos late.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "services/BridgeAnswers.h"
#include "services/BridgeBackend.h"
#include "services/BridgeTimer.h"

struct SimulatedBridgeSettings {
    // What its queries answer; everything on offer unless changed.
    BridgeAnswers answers = offeringEverything();
    // Seconds from "play_Video" to videoOK; none: the video never reports.
    std::optional<double> videoSeconds = 1.0;
    // "on_Exit": what quitting the application means here; null ignores it.
    std::function<void()> onExit;
    // Whether each call is written to the engine log.
    bool log = true;

    // A video, a gift, native advertisements of every kind, an icon and
    // more-games content (all 1).
    static BridgeAnswers offeringEverything();
};

class SimulatedBridgeBackend : public BridgeBackend {
public:
    // timer runs the late videoOK; it must outlive the backend's calls.
    SimulatedBridgeBackend(SimulatedBridgeSettings settings, std::shared_ptr<BridgeTimer> timer);

    int callStatic(const std::string& className, const std::string& method, const std::string& signature,
                   const std::vector<BridgeArg>& args) override;

private:
    SimulatedBridgeSettings settings_;
    std::shared_ptr<BridgeTimer> timer_;
};
