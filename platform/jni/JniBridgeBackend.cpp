// Static Java calls over JNI: look-up, arguments, exceptions cleared.
#include "platform/jni/JniBridgeBackend.h"

#include "engine/base/Log.h"
#include "platform/jni/JavaVm.h"
#include "platform/jni/JniExceptions.h"

namespace velmora::jni {

namespace {

// "org/velmora/jelly/TarnTarnAdSDK" -> "org.velmora.jelly.TarnTarnAdSDK".
std::string dotted(const std::string& className) {
    std::string out = className;
    for (char& c : out)
        if (c == '/') c = '.';
    return out;
}

// Through the loader that loaded the bridge classes; null (nothing
// pending) when there is none or it does not know the class.
jclass loadThroughAppLoader(JNIEnv* env, const std::string& className) {
    jobject loader = appClassLoader();
    if (!loader) return nullptr;
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // The method ID outlives this local reference, because the loader object keeps its own class
    // loaded.
    env->DeleteLocalRef(loaderClass);
    if (!loadClass) {
        clearPendingException(env, "ClassLoader.loadClass");
        return nullptr;
    }
    // loadClass expects dots between the package parts, while FindClass and the callers use
    // slashes.
    jstring name = env->NewStringUTF(dotted(className).c_str());
    if (!name) {
        clearPendingException(env, "class name");
        return nullptr;
    }
    auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    // After a throw the returned reference means nothing, so the exception is checked before found
    // is used.
    if (clearPendingException(env, className.c_str())) return nullptr;
    return found;
}

jclass findClass(JNIEnv* env, const std::string& className) {
    // A failed FindClass leaves an exception pending, which has to be cleared before the fallback
    // makes further JNI calls.
    jclass found = env->FindClass(className.c_str());
    if (found) return found;
    // A thread attached from native code sees only the system loader.
    env->ExceptionClear();
    found = loadThroughAppLoader(env, className);
    if (!found) VLOG("bridge: no Java class %s", className.c_str());
    return found;
}

}  // namespace

bool signatureFits(const std::string& signature, const std::vector<BridgeArg>& args) {
    // For "(IF)V" close is 3, which gives the parameters "IF" and the result "V"; that fits an Int
    // argument followed by a float one. "()V" fits an empty list.
    const std::size_t close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos) return false;
    const std::string params = signature.substr(1, close - 1);
    const std::string result = signature.substr(close + 1);
    if (result != "V" && result != "I") return false;
    // Each accepted parameter is one letter, so the length is the argument count. Equal sizes also
    // keep params[k] in range below.
    if (params.size() != args.size()) return false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const char want = args[k].type == BridgeArg::Type::Int ? 'I' : 'F';
        if (params[k] != want) return false;
    }
    return true;
}

int JniBridgeBackend::callStatic(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::vector<BridgeArg>& args) {
    if (!signatureFits(signature, args)) {
        // Calling with arguments that do not match the signature is undefined in JNI.
        VLOG("bridge: %s%s does not fit its %zu arguments", method.c_str(), signature.c_str(), args.size());
        return 0;
    }
    // Lives until the method returns, so a thread attached here stays attached through every JNI
    // call below, the clean-up included.
    ThreadEnv thread;
    JNIEnv* env = thread.get();
    if (!env) return 0;

    jclass cls = findClass(env, className);
    if (!cls) return 0;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        VLOG("bridge: no Java method %s%s", method.c_str(), signature.c_str());
        env->DeleteLocalRef(cls);
        return 0;
    }

    // jvalue is a union: the member written must be the one the signature names, which
    // signatureFits has already checked letter by letter.
    std::vector<jvalue> values(args.size());
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k].type == BridgeArg::Type::Int)
            values[k].i = args[k].i;
        else
            values[k].f = args[k].f;
    }
    int answer = 0;
    if (signature.back() == 'I')
        answer = env->CallStaticIntMethodA(cls, id, values.data());
    else
        env->CallStaticVoidMethodA(cls, id, values.data());
    // A thrown exception makes the call one that did nothing.
    if (clearPendingException(env, method.c_str())) answer = 0;
    // On a thread that was attached before, local references last until control returns to Java,
    // so repeated calls would pile them up without this.
    env->DeleteLocalRef(cls);
    return answer;
}

}  // namespace velmora::jni
