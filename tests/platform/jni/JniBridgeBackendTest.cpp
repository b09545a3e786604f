// The JNI backend without a VM: which signatures it will call, and what it does with no VM at all.
#include <gtest/gtest.h>

#include "platform/jni/JavaVm.h"
#include "platform/jni/JniBridgeBackend.h"

using velmora::jni::signatureFits;

namespace {

const BridgeArg I = BridgeArg::ofInt(1);
const BridgeArg F = BridgeArg::ofFloat(0.5f);

}  // namespace

TEST(JniBridgeBackendTest, CallsOnlySignaturesThatFitTheirArguments) {
    struct Case {
        const char* signature;
        std::vector<BridgeArg> args;
        bool fits;
    } cases[] = {
        {"()V", {}, true},
        {"()I", {}, true},
        {"(I)I", {I}, true},
        {"(FFFF)V", {F, F, F, F}, true},
        {"(FFFI)V", {F, F, F, I}, true},
        {"(IIII)I", {I, I, I, I}, true},
        // One argument too few or too many.
        {"(II)I", {I}, false},
        {"()V", {I}, false},
        // An int where the method takes a float, and the other way round.
        {"(FFFI)V", {F, F, F, F}, false},
        {"(I)I", {F}, false},
        // Results the bridge never reads, and malformed signatures.
        {"()Z", {}, false},
        {"()Ljava/lang/String;", {}, false},
        {"", {}, false},
        {"V", {}, false},
        {"(I", {I}, false},
        {"()", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(signatureFits(c.signature, c.args), c.fits) << c.signature;
}

TEST(JniBridgeBackendTest, WithoutAVirtualMachineEveryCallAnswersZero) {
    ASSERT_EQ(velmora::jni::javaVm(), nullptr);
    velmora::jni::ThreadEnv thread;
    EXPECT_EQ(thread.get(), nullptr);
    EXPECT_FALSE(thread.attachedHere());
    velmora::jni::JniBridgeBackend backend;
    EXPECT_EQ(backend.callStatic("org/velmora/jelly/TarnTarnAdSDK", "hasVideo", "()I", {}), 0);
    EXPECT_EQ(backend.callStatic("org/velmora/jelly/TarnTarnAdSDK", "hasNative", "(I)I", {I}), 0);
}
