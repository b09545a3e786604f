// Clearing and logging a pending Java exception.
#include "platform/jni/JniExceptions.h"

#include <string>

#include "engine/base/Log.h"

namespace velmora::jni {

namespace {

// The exception's toString(), or a stand-in when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "(no description)";
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString =
        objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto str = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && str) {
            if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(str, chars);
            }
        }
        if (str) env->DeleteLocalRef(str);
    }
    env->ExceptionClear();
    if (objectClass) env->DeleteLocalRef(objectClass);
    return text;
}

}  // namespace

bool clearPendingException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (thrown) {
        // Describing it calls into Java; not worth doing while nobody reads the log.
        if (engine::isLogEnabled()) {
            std::string text = describe(env, thrown);
            engine::logLine("bridge: %s threw %s", what, text.c_str());
        }
        env->DeleteLocalRef(thrown);
    }
    return true;
}

}  // namespace velmora::jni
