// The bridge to the application's Java side: one static operation per Java method.
#include "services/Tarn_AdSDK.h"

#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "level/LevelRows.h"
#include "services/GameStore.h"

// Requests for advertisements, rating and analytics become a Java method name, a JNI signature and
// an argument list, handed to the one installed backend. Queries return the backend's int
// directly. A rewarded video is different: its result comes later through videoOK, which posts a
// task to the main queue for the dialog registered by then.
const char* strPackNameSDK = "org/velmora/jelly/TarnTarnAdSDK";

// With this stride, level 3 of chapter 2 is (2 - 1) * 64 + 3 = 67.
int Tarn_AdSDK::BigLevelCount = 64;
int Tarn_AdSDK::MaxLevelCount = kMaxLevelCount;

namespace {

std::unique_ptr<BridgeBackend>& backendSlot() {
    static std::unique_ptr<BridgeBackend> slot = std::make_unique<NoJavaBridgeBackend>();
    return slot;
}

// Main thread only, like every reader of it.
VideoOkTarget* videoDialog = nullptr;

// The signature must agree with args in number, order and type; the compiler cannot check it, as
// both are plain data.
int call(const char* method, const char* signature, const std::vector<BridgeArg>& args = {}) {
    return backendSlot()->callStatic(strPackNameSDK, method, signature, args);
}

// Positions go to the Java side as fractions of the visible area; without
// a view there is no area and the fraction is 0 rather than a division by 0.
float fraction(float value, float extent) {
    // With an extent of 480, a value of 120 becomes 0.25.
    return extent > 0 ? value / extent : 0.0f;
}

engine::Size visible() {
    return engine::Director::getInstance().getVisibleSize();
}

}  // namespace

void Tarn_AdSDK::setBackend(std::unique_ptr<BridgeBackend> backend) {
    // The slot is never left empty, because call and backend dereference it unchecked. The old
    // backend is destroyed here, so references obtained from backend() end with it.
    backendSlot() = backend ? std::move(backend) : std::make_unique<NoJavaBridgeBackend>();
}

BridgeBackend& Tarn_AdSDK::backend() {
    return *backendSlot();
}

void Tarn_AdSDK::on_ShowFullScreen() {
    call("on_FullScreen", "()V");
}
void Tarn_AdSDK::on_ShowPauseDlgAd0() {
    call("on_ShowPauseDlgAd0", "()V");
}
void Tarn_AdSDK::on_ShowPauseDlgAd1() {
    call("on_ShowPauseDlgAd1", "()V");
}
void Tarn_AdSDK::on_ShowWinDlgAd0() {
    call("on_ShowWinDlgAd0", "()V");
}
void Tarn_AdSDK::on_ShowWinDlgAd1() {
    call("on_ShowWinDlgAd1", "()V");
}
void Tarn_AdSDK::on_ShowFailDlgAd0() {
    call("on_ShowFailDlgAd0", "()V");
}
void Tarn_AdSDK::on_ShowFailDlgAd1() {
    call("on_ShowFailDlgAd1", "()V");
}
void Tarn_AdSDK::on_Exit() {
    call("on_Exit", "()V");
}

void Tarn_AdSDK::on_Rate() {
    // Only a stored 0 is overwritten; any other value stays. The mark is set before the Java call
    // and does not depend on its outcome.
    if (GameStore::getInt(GameKeys::kRate, 0) == 0) GameStore::setInt(GameKeys::kRate, 1);
    call("on_Rate", "()V");
}

void Tarn_AdSDK::on_Rank() {
    call("on_Rank", "()V");
}
int Tarn_AdSDK::hasIcon() {
    return call("hasIcon", "()I");
}

void Tarn_AdSDK::on_ShowIcon(float x, float y, float width, float height) {
    engine::Size v = visible();
    call("on_ShowIcon", "(FFFF)V",
         {BridgeArg::ofFloat(fraction(x, v.width)), BridgeArg::ofFloat(fraction(y, v.height)),
          BridgeArg::ofFloat(fraction(width, v.width)), BridgeArg::ofFloat(fraction(height, v.height))});
}

void Tarn_AdSDK::on_HideIcon() {
    call("on_HideIconAd", "()V");
}
int Tarn_AdSDK::hasNative(int kind) {
    return call("hasNative", "(I)I", {BridgeArg::ofInt(kind)});
}

void Tarn_AdSDK::on_ShowNativeAd(float a, float b, float c, int kind) {
    engine::Size v = visible();
    call("on_ShowNativeAd", "(FFFI)V",
         {BridgeArg::ofFloat(fraction(a, v.width)), BridgeArg::ofFloat(fraction(b, v.height)),
          BridgeArg::ofFloat(fraction(c, v.height)), BridgeArg::ofInt(kind)});
}

void Tarn_AdSDK::on_HideNAtiveAd() {
    call("on_HideNativeAd", "()V");
}
int Tarn_AdSDK::hasVideo() {
    return call("hasVideo", "()I");
}
void Tarn_AdSDK::playVideo() {
    // Returning from here does not mean the video was watched; only videoOK reports that.
    call("play_Video", "()V");
}
int Tarn_AdSDK::hasGif() {
    return call("hasGif", "()I");
}
void Tarn_AdSDK::playGifAd() {
    call("ShowGiftAd", "()V");
}
int Tarn_AdSDK::hasMore() {
    return call("hasMore", "()I");
}
void Tarn_AdSDK::playMoreAd() {
    call("ShowMoreAd", "()V");
}
void Tarn_AdSDK::runGameStart(int level) {
    call("RunGameStart", "(I)V", {BridgeArg::ofInt(level)});
}

void Tarn_AdSDK::setUmeng(int level, int won) {
    // Both overloads call the same Java name and differ by signature; the int it returns is
    // dropped.
    call("SetUmengWin", "(II)I", {BridgeArg::ofInt(level), BridgeArg::ofInt(won)});
}

void Tarn_AdSDK::setUmeng(int level, int left, int score, int won) {
    call("SetUmengWin", "(IIII)I",
         {BridgeArg::ofInt(level), BridgeArg::ofInt(left), BridgeArg::ofInt(score), BridgeArg::ofInt(won)});
}

void Tarn_AdSDK::videoOK() {
    // The dialog is looked up when the task runs, not now: it may close
    // before the main thread gets there, and then nothing happens.
    engine::MainQueue::instance().post([] {
        if (VideoOkTarget* dialog = videoDialog) dialog->playOk();
    });
}

void Tarn_AdSDK::MySignInSuccessd() {}

void Tarn_AdSDK::setVideoDialog(VideoOkTarget* dialog) {
    // One dialog is held at a time and not owned: a later registration replaces the earlier one.
    videoDialog = dialog;
}
VideoOkTarget* Tarn_AdSDK::getVideoDialog() {
    return videoDialog;
}
