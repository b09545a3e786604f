// The sounds and bridge calls of a run, recorded in the order they happened.
#include "tools/sim/SimEvents.h"

namespace velmora::sim {

void SimEventLog::sound(const std::string& file) {
    if (!keep_) return;
    events_.push_back(Json{{"sound", file}});
}

void SimEventLog::music(const std::string& file, bool loop) {
    if (!keep_) return;
    events_.push_back(Json{{"music", file}, {"loop", loop}});
}

void SimEventLog::bridge(const std::string& method, const std::vector<BridgeArg>& args) {
    // Results are taken before the keep_ test, so a log that drops its events still gathers them.
    // A four-argument call ending in 1 appends 1; with any other argument count nothing is added.
    if (method == "SetUmengWin" && args.size() == 4) results_.push_back(args[3].i);
    if (!keep_) return;
    Json values = Json::array();
    for (const BridgeArg& a : args) {
        // An argument of any type but Int is written from its float field.
        if (a.type == BridgeArg::Type::Int)
            values.push_back(a.i);
        else
            values.push_back(a.f);
    }
    events_.push_back(Json{{"bridge", method}, {"args", std::move(values)}});
}

int SimAudioRecorder::playEffect(const std::string& file) {
    log_->sound(file);
    return RecordingAudioBackend::playEffect(file);
}

void SimAudioRecorder::playMusic(const std::string& file, bool loop) {
    log_->music(file, loop);
    RecordingAudioBackend::playMusic(file, loop);
}

int SimBridgeRecorder::callStatic(const std::string& className, const std::string& method,
                                  const std::string& signature, const std::vector<BridgeArg>& args) {
    log_->bridge(method, args);
    // The base class runs even when an answerer is set, because it does the recording; its return
    // value is used only without an answerer. The log entry comes first, ahead of anything the
    // answerer does.
    const int recorded = RecordingBridgeBackend::callStatic(className, method, signature, args);
    return answerer_ ? answerer_->callStatic(className, method, signature, args) : recorded;
}

}  // namespace velmora::sim
