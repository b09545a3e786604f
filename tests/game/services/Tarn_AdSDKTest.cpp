// The Java bridge: method names and signatures, fractions, queries, rate, videoOK.
#include <atomic>
#include <functional>
#include <thread>

#include "engine/scene/View.h"
#include "services/GameStore.h"
#include "services/Tarn_AdSDK.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/services/FakeVideoDialog.h"

class BridgeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A 480x800 visible area, so fractions are easy to read.
        engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
    }
};

TEST_F(BridgeTest, EachOperationCallsItsJavaMethodWithItsSignature) {
    struct Case {
        std::function<void()> op;
        const char* call;
    } cases[] = {
        {Tarn_AdSDK::on_ShowFullScreen, "on_FullScreen()V"},
        {Tarn_AdSDK::on_ShowPauseDlgAd0, "on_ShowPauseDlgAd0()V"},
        {Tarn_AdSDK::on_ShowPauseDlgAd1, "on_ShowPauseDlgAd1()V"},
        {Tarn_AdSDK::on_ShowWinDlgAd0, "on_ShowWinDlgAd0()V"},
        {Tarn_AdSDK::on_ShowWinDlgAd1, "on_ShowWinDlgAd1()V"},
        {Tarn_AdSDK::on_ShowFailDlgAd0, "on_ShowFailDlgAd0()V"},
        {Tarn_AdSDK::on_ShowFailDlgAd1, "on_ShowFailDlgAd1()V"},
        {Tarn_AdSDK::on_Exit, "on_Exit()V"},
        {Tarn_AdSDK::on_Rate, "on_Rate()V"},
        {Tarn_AdSDK::on_Rank, "on_Rank()V"},
        {[] { Tarn_AdSDK::hasIcon(); }, "hasIcon()I"},
        {[] { Tarn_AdSDK::on_ShowIcon(240, 200, 48, 80); }, "on_ShowIcon(FFFF)V 0.5 0.25 0.1 0.1"},
        {Tarn_AdSDK::on_HideIcon, "on_HideIconAd()V"},
        {[] { Tarn_AdSDK::hasNative(3); }, "hasNative(I)I 3"},
        // Width over the visible width, then two values over the height.
        {[] { Tarn_AdSDK::on_ShowNativeAd(360, 200, 400, 2); }, "on_ShowNativeAd(FFFI)V 0.75 0.25 0.5 2"},
        {Tarn_AdSDK::on_HideNAtiveAd, "on_HideNativeAd()V"},
        {[] { Tarn_AdSDK::hasVideo(); }, "hasVideo()I"},
        {Tarn_AdSDK::playVideo, "play_Video()V"},
        {[] { Tarn_AdSDK::hasGif(); }, "hasGif()I"},
        {Tarn_AdSDK::playGifAd, "ShowGiftAd()V"},
        {[] { Tarn_AdSDK::hasMore(); }, "hasMore()I"},
        {Tarn_AdSDK::playMoreAd, "ShowMoreAd()V"},
        {[] { Tarn_AdSDK::runGameStart(35); }, "RunGameStart(I)V 35"},
        {[] { Tarn_AdSDK::setUmeng(35, 1); }, "SetUmengWin(II)I 35 1"},
        {[] { Tarn_AdSDK::setUmeng(35, 4, 2500, 0); }, "SetUmengWin(IIII)I 35 4 2500 0"},
    };
    for (const Case& c : cases) {
        bridge_->clearCalls();
        c.op();
        ASSERT_EQ(bridge_->calls().size(), 1u) << c.call;
        EXPECT_EQ(bridge_->calls()[0].text(), c.call);
        EXPECT_EQ(bridge_->calls()[0].className, strPackNameSDK);
    }
}

TEST_F(BridgeTest, QueriesReturnTheJavaAnswerUnchanged) {
    bridge_->setAnswer("hasVideo", 7);
    bridge_->setAnswer("hasNative", 1);
    bridge_->setAnswer("hasGif", -2);
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 7);
    EXPECT_EQ(Tarn_AdSDK::hasNative(4), 1);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), -2);
    EXPECT_EQ(Tarn_AdSDK::hasMore(), 0);
    EXPECT_EQ(Tarn_AdSDK::BigLevelCount, 64);
    EXPECT_EQ(Tarn_AdSDK::MaxLevelCount, 450);
}

TEST_F(BridgeTest, WithNoJavaSideEveryQueryIsZeroAndCallsDoNothing) {
    Tarn_AdSDK::setBackend(nullptr);
    bridge_ = nullptr;
    EXPECT_EQ(Tarn_AdSDK::hasIcon(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasNative(1), 0);
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasMore(), 0);
    Tarn_AdSDK::on_ShowFullScreen();
    Tarn_AdSDK::on_ShowNativeAd(1, 2, 3, 1);
    Tarn_AdSDK::setUmeng(1, 2, 3, 1);
    Tarn_AdSDK::playVideo();
    // Nothing answers, so nothing is stored or queued for a later frame.
    EXPECT_TRUE(engine::Store::shared().entries().empty());
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
    // The no-Java backend itself answers 0 to any method, known or not.
    for (const char* method : {"hasVideo", "hasGif", "no_such_method"})
        EXPECT_EQ(Tarn_AdSDK::backend().callStatic(strPackNameSDK, method, "()I", {}), 0) << method;
}

TEST_F(BridgeTest, FractionsWithoutAViewAreZeroNotInfinite) {
    engine::Director::reset();
    Tarn_AdSDK::on_ShowIcon(10, 20, 30, 40);
    EXPECT_EQ(bridge_->calls().back().text(), "on_ShowIcon(FFFF)V 0 0 0 0");
}

// Sees the stored rate flag at the moment the Java method is reached.
class RateProbe : public BridgeBackend {
public:
    int callStatic(const std::string&, const std::string& method, const std::string&,
                   const std::vector<BridgeArg>&) override {
        if (method == "on_Rate") seen.push_back(GameStore::getInt(GameKeys::kRate, -1));
        return 0;
    }
    std::vector<int> seen;
};

TEST_F(BridgeTest, RateWritesTheFlagOnceAndBeforeTheCall) {
    auto probe = std::make_unique<RateProbe>();
    RateProbe* p = probe.get();
    Tarn_AdSDK::setBackend(std::move(probe));
    Tarn_AdSDK::on_Rate();
    Tarn_AdSDK::on_Rate();
    EXPECT_EQ(p->seen, (std::vector<int>{1, 1}));

    // Only a 0 is replaced: another value found there stays.
    engine::Store::shared().erase(GameKeys::kRate);
    GameStore::setInt(GameKeys::kRate, 3);
    Tarn_AdSDK::on_Rate();
    EXPECT_EQ(GameStore::getInt(GameKeys::kRate, 0), 3);
}

TEST_F(BridgeTest, VideoOkReachesTheRegisteredDialogOnTheMainThread) {
    FakeVideoDialog dialog;
    Tarn_AdSDK::setVideoDialog(&dialog);
    std::thread java([] { Tarn_AdSDK::videoOK(); });
    java.join();
    // Nothing happens on the calling thread; the next frame delivers it.
    EXPECT_EQ(dialog.calls, 0);
    step();
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.thread, std::this_thread::get_id());
    step();
    EXPECT_EQ(dialog.calls, 1);
}

TEST_F(BridgeTest, VideoOkWithNoDialogOrALateOneChangesNothing) {
    // With no dialog open the reward is dropped, not kept for the next one.
    FakeVideoDialog dialog;
    Tarn_AdSDK::videoOK();
    step();
    Tarn_AdSDK::setVideoDialog(&dialog);
    step();
    EXPECT_EQ(dialog.calls, 0);

    // The dialog closed between the Java call and the next frame.
    Tarn_AdSDK::setVideoDialog(&dialog);
    Tarn_AdSDK::videoOK();
    Tarn_AdSDK::setVideoDialog(nullptr);
    step();
    EXPECT_EQ(dialog.calls, 0);
    Tarn_AdSDK::MySignInSuccessd();
    EXPECT_TRUE(bridge_->calls().empty());
}
