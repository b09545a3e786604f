// The process's JavaVM and a JNIEnv for the calling thread, attaching it when needed.
#pragma once

#include <jni.h>

namespace velmora::jni {

// The VM the library was loaded into (kept by JNI_OnLoad); null before.
JavaVM* javaVm();
void setJavaVm(JavaVM* vm);

// The class loader that loaded the bridge classes, kept by JNI_OnLoad. A
// thread attached from native code finds only system classes through
// FindClass (on Android), so class look-ups fall back to this loader.
void setAppClassLoader(JNIEnv* env, jobject loader);
jobject appClassLoader();

// A JNIEnv for the calling thread for as long as the object lives. A thread
// the VM does not know yet is attached here and detached again on
// destruction; a thread that was attached already is left as it was.
class ThreadEnv {
public:
    ThreadEnv();
    ~ThreadEnv();
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    // Null when there is no VM or the thread could not be attached.
    JNIEnv* get() const { return env_; }
    // True when this object attached the thread.
    bool attachedHere() const { return attached_; }

private:
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

}  // namespace velmora::jni
