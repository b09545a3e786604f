// The bridge backend that reaches the application's Java side over JNI.
#pragma once

#include "services/BridgeBackend.h"

namespace velmora::jni {

// Each call finds the class and the static method again (the Java side may
// be missing either), on the calling thread, which is attached to the VM for
// the call when it was not. A class or method that cannot be found, a
// signature that does not fit the arguments, and an exception thrown by the
// Java method all end the same way: the pending exception is cleared, one
// line is logged, nothing else happens and the answer is 0.
class JniBridgeBackend : public BridgeBackend {
public:
    int callStatic(const std::string& className, const std::string& method, const std::string& signature,
                   const std::vector<BridgeArg>& args) override;
};

// True when signature is "(...)V" or "(...)I" with one I or F per argument
// of args, in order: the only forms the bridge makes.
bool signatureFits(const std::string& signature, const std::vector<BridgeArg>& args);

}  // namespace velmora::jni
