// The seam between Tarn_AdSDK and whatever plays the Java side.
#pragma once

#include <string>
#include <vector>

// One argument of a static Java call: a JNI int ('I') or float ('F').
struct BridgeArg {
    enum class Type { Int, Float };
    Type type = Type::Int;
    int i = 0;
    float f = 0;

    static BridgeArg ofInt(int v) {
        BridgeArg a;
        a.type = Type::Int;
        a.i = v;
        return a;
    }
    static BridgeArg ofFloat(float v) {
        BridgeArg a;
        a.type = Type::Float;
        a.f = v;
        return a;
    }
};

// Every bridge operation comes down to one static call on the bridge class,
// looked up by method name and JNI signature at each call (a JNI backend
// can then clear a failed look-up and answer 0 in one place).
class BridgeBackend {
public:
    virtual ~BridgeBackend() = default;
    // Calls className.method(args) with the JNI signature given. Returns the
    // method's int for "...)I" signatures; 0 for void methods and whenever
    // the method cannot be found. Main thread.
    virtual int callStatic(const std::string& className, const std::string& method,
                           const std::string& signature, const std::vector<BridgeArg>& args) = 0;
};

// No Java side at all: every look-up fails, so every call does nothing and
// every query answers 0.
class NoJavaBridgeBackend : public BridgeBackend {
public:
    int callStatic(const std::string&, const std::string&, const std::string&,
                   const std::vector<BridgeArg>&) override {
        return 0;
    }
};
