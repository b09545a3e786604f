// A bridge backend for tests and tools: records calls, answers from a script.
#include "services/RecordingBridgeBackend.h"

#include <cstdio>

// Each call is stored whole before its scripted answer is looked up, so the list keeps the order
// in which calls arrived. Tests can then compare it as text lines or count it by method name.
std::string BridgeCall::text() const {
    std::string out = method + signature;
    for (const BridgeArg& a : args) {
        char buf[32];
        // An argument of another type prints from f; %g drops trailing zeros, so 1.0f gives "1",
        // just as the integer 1 does.
        if (a.type == BridgeArg::Type::Int)
            std::snprintf(buf, sizeof buf, " %d", a.i);
        else
            std::snprintf(buf, sizeof buf, " %g", static_cast<double>(a.f));
        out += buf;
    }
    return out;
}

int RecordingBridgeBackend::callStatic(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<BridgeArg>& args) {
    calls_.push_back({className, method, signature, args});
    return answers_.answer(method, signature, args);
}

std::vector<std::string> RecordingBridgeBackend::callTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const BridgeCall& c : calls_) out.push_back(c.text());
    return out;
}

// Only the name is compared, so overloads with different signatures count together.
int RecordingBridgeBackend::countOf(const std::string& method) const {
    int n = 0;
    for (const BridgeCall& c : calls_)
        if (c.method == method) ++n;
    return n;
}
