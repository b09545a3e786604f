// What the Java side calls: library load and the two native entry points.
#include <jni.h>

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaVm.h"
#include "platform/jni/JniBridgeBackend.h"
#include "platform/jni/JniExceptions.h"
#include "services/Tarn_AdSDK.h"

namespace {

// The loader of the bridge class, so threads attached later can find it.
void keepClassLoader(JNIEnv* env) {
    jclass bridge = env->FindClass(strPackNameSDK);
    if (!bridge) {
        // Without the class every bridge call does nothing; that is allowed.
        velmora::jni::clearPendingException(env, strPackNameSDK);
        return;
    }
    jclass classClass = env->GetObjectClass(bridge);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader ? env->CallObjectMethod(bridge, getLoader) : nullptr;
    if (!velmora::jni::clearPendingException(env, "getClassLoader") && loader) {
        velmora::jni::setAppClassLoader(env, loader);
    }
    if (loader) env->DeleteLocalRef(loader);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(bridge);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    velmora::jni::setJavaVm(vm);
    keepClassLoader(static_cast<JNIEnv*>(env));
    Tarn_AdSDK::setBackend(std::make_unique<velmora::jni::JniBridgeBackend>());
    // The native start hook: the one application object.
    GameApplication::startNative();
    return JNI_VERSION_1_6;
}

// TarnTarnAdSDK.videoOK(): the rewarded video was watched. Any Java thread;
// Tarn_AdSDK hands it to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_velmora_jelly_TarnTarnAdSDK_videoOK(JNIEnv*, jclass) {
    Tarn_AdSDK::videoOK();
}

// TarnMainActivity.MySignInSuccessd(): nothing to do, but it must resolve.
// The second parameter is the class or the activity, whichever way the
// Java side declares it.
extern "C" JNIEXPORT void JNICALL Java_org_velmora_jelly_TarnMainActivity_MySignInSuccessd(JNIEnv*, jobject) {
    Tarn_AdSDK::MySignInSuccessd();
}
