// A bridge backend for tests and tools: records calls, answers from a script.
#pragma once

#include <string>
#include <vector>

#include "services/BridgeAnswers.h"
#include "services/BridgeBackend.h"

// One call that reached the backend.
struct BridgeCall {
    std::string className;
    std::string method;     // the Java method name ("on_FullScreen")
    std::string signature;  // its JNI signature ("()V")
    std::vector<BridgeArg> args;

    // "on_ShowNativeAd(FFFI)V 0.5 0.25 0.1 1": method, signature, arguments.
    std::string text() const;
};

class RecordingBridgeBackend : public BridgeBackend {
public:
    int callStatic(const std::string& className, const std::string& method, const std::string& signature,
                   const std::vector<BridgeArg>& args) override;

    // Later calls of the Java method named method answer value (others 0).
    void setAnswer(const std::string& method, int value) { answers_.set(method, value); }
    // Later calls of method with the int argument arg answer value
    // (hasNative of one placement kind).
    void setAnswer(const std::string& method, int arg, int value) { answers_.set(method, arg, value); }
    // Every call so far, in order.
    const std::vector<BridgeCall>& calls() const { return calls_; }
    // The same as text() lines.
    std::vector<std::string> callTexts() const;
    // How many calls named method were made.
    int countOf(const std::string& method) const;
    // Forgets the calls (the answers stay).
    void clearCalls() { calls_.clear(); }

private:
    std::vector<BridgeCall> calls_;
    BridgeAnswers answers_;
};
