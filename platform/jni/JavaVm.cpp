// The process's JavaVM and per-thread JNIEnv access.
#include "platform/jni/JavaVm.h"

#include <atomic>

#include "engine/base/Log.h"

namespace velmora::jni {

namespace {

// Keeps the VM and the application's class loader in two atomic slots that any thread may read,
// and lends a thread its JNIEnv. setJavaVm has to run before a ThreadEnv is built, because without
// a VM its get() stays null.
std::atomic<JavaVM*> vmSlot{nullptr};
// A global reference, written once while the library loads.
std::atomic<jobject> loaderSlot{nullptr};

}  // namespace

JavaVM* javaVm() {
    return vmSlot.load();
}

void setJavaVm(JavaVM* vm) {
    vmSlot.store(vm);
}

void setAppClassLoader(JNIEnv* env, jobject loader) {
    jobject global = loader ? env->NewGlobalRef(loader) : nullptr;
    // The new reference is in place before the old one is deleted, so the slot never holds a
    // deleted one.
    jobject old = loaderSlot.exchange(global);
    if (old) env->DeleteGlobalRef(old);
}

jobject appClassLoader() {
    return loaderSlot.load();
}

ThreadEnv::ThreadEnv() {
    JavaVM* vm = javaVm();
    if (!vm) return;
    void* env = nullptr;
    jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    if (got != JNI_EDETACHED) {
        VLOG("jni: no environment for this thread (%d)", static_cast<int>(got));
        return;
    }
    JNIEnv* attachedEnv = nullptr;
#ifdef __ANDROID__
    jint rc = vm->AttachCurrentThread(&attachedEnv, nullptr);
#else
    jint rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr);
#endif
    if (rc != JNI_OK) {
        VLOG("jni: cannot attach this thread (%d)", static_cast<int>(rc));
        return;
    }
    env_ = attachedEnv;
    attached_ = true;
}

ThreadEnv::~ThreadEnv() {
    // A ThreadEnv nested inside another finds the thread attached, so only the outer one detaches
    // it.
    if (attached_) javaVm()->DetachCurrentThread();
}

}  // namespace velmora::jni
