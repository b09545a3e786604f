// The desktop's --bridge: no Java side, or the simulated one whose exit request quits.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "platform/sdl/game/DesktopBridge.h"
#include "services/Tarn_AdSDK.h"

using velmora::desktop::installDesktopBridge;

namespace {

// Checks which advertisement backend installDesktopBridge puts in place: the simulated one offers
// everything asked for and turns an exit request into a call of the given quit function, while
// "none" offers nothing and lets the request pass. Backend and log sink are global, so tear-down
// removes both.
class DesktopBridge : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        Tarn_AdSDK::setBackend(nullptr);
        engine::setLogSink(nullptr);
    }
};

TEST_F(DesktopBridge, SimulatedOffersEverythingAndItsExitRequestQuits) {
    int quits = 0;
    installDesktopBridge("simulated", [&] { ++quits; });
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasNative(4), 1);
    EXPECT_EQ(Tarn_AdSDK::hasIcon(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasMore(), 1);
    Tarn_AdSDK::on_Rank();
    EXPECT_EQ(quits, 0);
    Tarn_AdSDK::on_Exit();
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopBridge, NoneIsNoJavaSide) {
    int quits = 0;
    installDesktopBridge("simulated", [&] { ++quits; });
    // Installed over the simulated side, this must replace the earlier backend together with its
    // quit callback.
    installDesktopBridge("none", [&] { ++quits; });
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasMore(), 0);
    Tarn_AdSDK::on_Exit();
    EXPECT_EQ(quits, 0);
}

}  // namespace
