// A Java side played in C++: offers everything, logs what it is asked, answers videos late.
#include "services/SimulatedBridgeBackend.h"

#include "engine/base/Log.h"
#include "services/RecordingBridgeBackend.h"
#include "services/Tarn_AdSDK.h"

BridgeAnswers SimulatedBridgeSettings::offeringEverything() {
    BridgeAnswers answers;
    for (const char* query : {"hasVideo", "hasGif", "hasNative", "hasIcon", "hasMore"}) answers.set(query, 1);
    return answers;
}

SimulatedBridgeBackend::SimulatedBridgeBackend(SimulatedBridgeSettings settings,
                                               std::shared_ptr<BridgeTimer> timer)
    : settings_(std::move(settings)), timer_(std::move(timer)) {}

int SimulatedBridgeBackend::callStatic(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<BridgeArg>& args) {
    const int answer = settings_.answers.answer(method, signature, args);
    if (settings_.log) {
        const std::string call = BridgeCall{className, method, signature, args}.text();
        if (signature.empty() || signature.back() != 'I')
            VLOG("simulated Java side: %s", call.c_str());
        else
            VLOG("simulated Java side: %s -> %d", call.c_str(), answer);
    }
    // A real video player reports from its own thread, so this one does too.
    if (method == "play_Video" && settings_.videoSeconds && timer_)
        timer_->after(*settings_.videoSeconds, [] { Tarn_AdSDK::videoOK(); });
    if (method == "on_Exit" && settings_.onExit) settings_.onExit();
    return answer;
}
