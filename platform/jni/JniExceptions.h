// Clearing and logging a pending Java exception.
#pragma once

#include <jni.h>

namespace velmora::jni {

// When an exception is pending: clears it, logs it with what (the method
// or step that raised it) and returns true. Leaves nothing pending.
bool clearPendingException(JNIEnv* env, const char* what);

}  // namespace velmora::jni
