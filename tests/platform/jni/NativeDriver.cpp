// Test-only natives the JVM test calls to drive the game's side of the bridge headless.
#include <jni.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "dialogs/PlayVideo_Layer.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "platform/jni/JavaVm.h"
#include "services/GameStore.h"
#include "services/Tarn_AdSDK.h"

namespace {

std::mutex logMutex;
std::vector<std::string> logLines;

// Every bridge operation once, in the order of the bridge's header. Fills
// answers with the five query results.
void callEveryOperation(std::vector<int>& answers, const std::function<void()>& afterEach) {
    const std::vector<std::function<void()>> ops = {
        Tarn_AdSDK::on_ShowFullScreen,
        Tarn_AdSDK::on_ShowPauseDlgAd0,
        Tarn_AdSDK::on_ShowPauseDlgAd1,
        Tarn_AdSDK::on_ShowWinDlgAd0,
        Tarn_AdSDK::on_ShowWinDlgAd1,
        Tarn_AdSDK::on_ShowFailDlgAd0,
        Tarn_AdSDK::on_ShowFailDlgAd1,
        Tarn_AdSDK::on_Exit,
        Tarn_AdSDK::on_Rate,
        Tarn_AdSDK::on_Rank,
        [&] { answers.push_back(Tarn_AdSDK::hasIcon()); },
        [] { Tarn_AdSDK::on_ShowIcon(240, 200, 48, 80); },
        Tarn_AdSDK::on_HideIcon,
        [&] { answers.push_back(Tarn_AdSDK::hasNative(3)); },
        [] { Tarn_AdSDK::on_ShowNativeAd(360, 200, 400, 2); },
        Tarn_AdSDK::on_HideNAtiveAd,
        [&] { answers.push_back(Tarn_AdSDK::hasVideo()); },
        Tarn_AdSDK::playVideo,
        [&] { answers.push_back(Tarn_AdSDK::hasGif()); },
        Tarn_AdSDK::playGifAd,
        [&] { answers.push_back(Tarn_AdSDK::hasMore()); },
        Tarn_AdSDK::playMoreAd,
        [] { Tarn_AdSDK::runGameStart(35); },
        [] { Tarn_AdSDK::setUmeng(35, 1); },
        [] { Tarn_AdSDK::setUmeng(35, 4, 2500, 0); },
    };
    for (const auto& op : ops) {
        op();
        afterEach();
    }
}

jintArray toJava(JNIEnv* env, const std::vector<int>& values) {
    jintArray out = env->NewIntArray(static_cast<jsize>(values.size()));
    if (!out) return nullptr;
    std::vector<jint> copy(values.begin(), values.end());
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(copy.size()), copy.data());
    return out;
}

}  // namespace

// A headless engine with a visible area of width by height, the game's
// assets, a plain running scene, a fresh in-memory store and a captured
// log; the calling thread is the main thread from now on.
extern "C" JNIEXPORT void JNICALL Java_org_velmora_jellytest_NativeDriver_startEngine(JNIEnv*, jclass,
                                                                                      jfloat width,
                                                                                      jfloat height) {
    engine::MainQueue::instance().clear();
    engine::Director::reset();
    engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(width, height)));
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
    engine::FileUtils::instance().setSearchPaths(GameApplication::searchPaths());
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    engine::Store::setShared(nullptr);
    Tarn_AdSDK::setVideoDialog(nullptr);
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.push_back(line);
    });
}

// Calls every operation; answers hasIcon, hasNative(3), hasVideo, hasGif,
// hasMore, then how many operations returned with a Java exception pending.
extern "C" JNIEXPORT jintArray JNICALL Java_org_velmora_jellytest_NativeDriver_callEveryOperation(JNIEnv* env,
                                                                                                  jclass) {
    std::vector<int> answers;
    int leftPending = 0;
    callEveryOperation(answers, [&] {
        if (env->ExceptionCheck()) {
            ++leftPending;
            env->ExceptionClear();
        }
    });
    answers.push_back(leftPending);
    return toJava(env, answers);
}

// "VelmoraRate" as stored (-1 when absent).
extern "C" JNIEXPORT jint JNICALL Java_org_velmora_jellytest_NativeDriver_rateFlag(JNIEnv*, jclass) {
    return GameStore::getInt(GameKeys::kRate, -1);
}

// Opens the video bonus dialog over the running scene (true when it
// could be built), or declines the open one.
extern "C" JNIEXPORT jboolean JNICALL Java_org_velmora_jellytest_NativeDriver_openVideoDialog(JNIEnv*, jclass,
                                                                                              jboolean open) {
    if (!open) {
        if (PlayVideo_Layer* dialog = PlayVideo_Layer::getInstance()) dialog->close(nullptr);
        return JNI_TRUE;
    }
    PlayVideo_Layer* dialog = PlayVideo_Layer::create();
    if (!dialog) return JNI_FALSE;
    engine::Director::getInstance().getRunningScene()->addChild(dialog, 100);
    return JNI_TRUE;
}

// The open dialog's play button: it asks the Java side for the video.
extern "C" JNIEXPORT void JNICALL Java_org_velmora_jellytest_NativeDriver_pressPlayVideo(JNIEnv*, jclass) {
    if (PlayVideo_Layer* dialog = PlayVideo_Layer::getInstance()) dialog->playVideo(nullptr);
}

// One main-loop turn of the main queue; how many tasks ran.
extern "C" JNIEXPORT jint JNICALL Java_org_velmora_jellytest_NativeDriver_pumpMainQueue(JNIEnv*, jclass) {
    return static_cast<jint>(engine::MainQueue::instance().drain());
}

// Video dialogs in the running scene, and 1 when one is registered for videoOK.
extern "C" JNIEXPORT jintArray JNICALL Java_org_velmora_jellytest_NativeDriver_videoDialogState(JNIEnv* env,
                                                                                                jclass) {
    int inScene = 0;
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren())
        inScene += dynamic_cast<PlayVideo_Layer*>(child) != nullptr;
    return toJava(env, {inScene, PlayVideo_Layer::getInstance() != nullptr});
}

// hasVideo from a thread the VM has never seen: its answer, whether the
// thread was attached for the call (1) and detached after it (1).
extern "C" JNIEXPORT jintArray JNICALL
Java_org_velmora_jellytest_NativeDriver_queryFromNativeThread(JNIEnv* env, jclass) {
    int answer = -1, detachedBefore = 0, detachedAfter = 0;
    std::thread worker([&] {
        JavaVM* vm = velmora::jni::javaVm();
        void* threadEnv = nullptr;
        detachedBefore = vm->GetEnv(&threadEnv, JNI_VERSION_1_6) == JNI_EDETACHED;
        answer = Tarn_AdSDK::hasVideo();
        detachedAfter = vm->GetEnv(&threadEnv, JNI_VERSION_1_6) == JNI_EDETACHED;
    });
    worker.join();
    return toJava(env, {answer, detachedBefore, detachedAfter});
}

// Log lines so far that contain text.
extern "C" JNIEXPORT jint JNICALL Java_org_velmora_jellytest_NativeDriver_logCount(JNIEnv* env, jclass,
                                                                                   jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return -1;
    std::string wanted = chars;
    env->ReleaseStringUTFChars(text, chars);
    std::lock_guard<std::mutex> lock(logMutex);
    int n = 0;
    for (const std::string& line : logLines) n += line.find(wanted) != std::string::npos;
    return n;
}
