// The answers a stand-in Java side gives to the bridge's queries.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/BridgeBackend.h"

class BridgeAnswers {
public:
    // Every later call of method answers value.
    void set(const std::string& method, int value) { byMethod_[method] = value; }
    // Calls of method whose first argument is the int arg answer value; they
    // take precedence over the answer for every call.
    void set(const std::string& method, int arg, int value) { byArgument_[{method, arg}] = value; }
    // What a call answers: 0 for void methods (as over JNI) and for methods
    // with no answer set.
    int answer(const std::string& method, const std::string& signature,
               const std::vector<BridgeArg>& args) const;

private:
    std::map<std::string, int> byMethod_;
    std::map<std::pair<std::string, int>, int> byArgument_;
};
