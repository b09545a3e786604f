// The sounds and bridge calls of a run, recorded in the order they happened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "services/RecordingBridgeBackend.h"
#include "tools/sim/SimDump.h"

namespace velmora::sim {

// One list for both recorders, so sounds and bridge calls keep their order.
class SimEventLog {
public:
    // A log that keeps nothing (keep false) costs nothing: for runs nobody dumps.
    explicit SimEventLog(bool keep = true) : keep_(keep) {}
    void sound(const std::string& file);
    void music(const std::string& file, bool loop);
    void bridge(const std::string& method, const std::vector<BridgeArg>& args);
    // Every event so far (format in docs/sim.md).
    const Json& events() const { return events_; }
    // The level result reports so far (the fourth argument of each
    // four-argument "SetUmengWin": 1 won, 0 failed), kept even by a log that
    // keeps nothing else.
    const std::vector<int>& resultReports() const { return results_; }

private:
    bool keep_;
    std::vector<int> results_;
    Json events_ = Json::array();
};

// The recording audio backend, also writing every effect and track played to the log.
class SimAudioRecorder : public engine::RecordingAudioBackend {
public:
    explicit SimAudioRecorder(std::shared_ptr<SimEventLog> log) : log_(std::move(log)) {}
    int playEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;

private:
    std::shared_ptr<SimEventLog> log_;
};

// The recording bridge backend, also writing every call to the log. Queries
// are answered by answerer (the run's Java side), or 0 without one.
class SimBridgeRecorder : public RecordingBridgeBackend {
public:
    explicit SimBridgeRecorder(std::shared_ptr<SimEventLog> log,
                               std::unique_ptr<BridgeBackend> answerer = nullptr)
        : log_(std::move(log)), answerer_(std::move(answerer)) {}
    int callStatic(const std::string& className, const std::string& method, const std::string& signature,
                   const std::vector<BridgeArg>& args) override;

private:
    std::shared_ptr<SimEventLog> log_;
    std::unique_ptr<BridgeBackend> answerer_;
};

}  // namespace velmora::sim
