/*
 * Turns a method name, a JNI signature and string arguments into a static call on the host class.
 * The public methods supply the return type and the typed JNI call; call() does the shared work:
 * check the signature, find the class and method, convert the arguments, invoke, then look for an
 * exception. A failed step gives an empty optional, or false from callVoid(), without telling
 * which step it was.
 */
#include "services/jni/JniHostChannel.h"

#include "services/jni/JniSupport.h"

namespace {
constexpr std::string_view kStringType = "Ljava/lang/String;";

// Arguments are strings only: the signature must take exactly `argCount` of them and return
// `returnType`, or the JVM would read the arguments or the result as something they are not.
bool signatureFits(std::string_view signature, std::size_t argCount, std::string_view returnType) {
    if (signature.empty() || signature.front() != '(') return false;
    signature.remove_prefix(1);
    // With two arguments, "(Ljava/lang/String;Ljava/lang/String;)V" loses "(" and then 18
    // characters twice, which leaves ")V" for the last test.
    for (std::size_t i = 0; i < argCount; ++i) {
        if (!signature.starts_with(kStringType)) return false;
        signature.remove_prefix(kStringType.size());
    }
    // The size test comes first: it rejects surplus arguments and ensures front() has a character
    // to read.
    return signature.size() == returnType.size() + 1 && signature.front() == ')' &&
           signature.substr(1) == returnType;
}
}  // namespace

template <class Result, class Invoke>
std::optional<Result> JniHostChannel::call(const std::string& method, const std::string& signature,
                                           const Args& args, std::string_view returnType, Invoke invoke) {
    if (!signatureFits(signature, args.size(), returnType)) return std::nullopt;
    JNIEnv* env = jni::currentEnv();
    if (!env) return std::nullopt;
    jni::LocalRef<jclass> bridge = jni::findClass(env, hostClass_);
    if (!bridge) return std::nullopt;
    jmethodID id = env->GetStaticMethodID(bridge.get(), method.c_str(), signature.c_str());
    // A failed lookup leaves a Java exception pending, which must be cleared before the next JNI
    // call.
    if (jni::clearException(env) || !id) return std::nullopt;

    // These own the local references; values only borrows the handles, so strings has to live
    // until invoke returns.
    std::vector<jni::LocalRef<jstring>> strings;
    std::vector<jvalue> values(args.size());
    strings.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        strings.push_back(jni::newString(env, args[i]));
        if (!strings.back()) return std::nullopt;
        values[i].l = strings.back().get();
    }
    Result result = invoke(env, bridge.get(), id, values.data());
    // A method that threw counts as missing: its result means nothing.
    if (jni::clearException(env)) return std::nullopt;
    return result;
}

bool JniHostChannel::callVoid(const std::string& method, const std::string& signature, const Args& args) {
    // The lambda's true carries no news; has_value() tells whether the call went through.
    return call<bool>(method, signature, args, "V",
                      [](JNIEnv* env, jclass c, jmethodID id, const jvalue* values) {
                          env->CallStaticVoidMethodA(c, id, values);
                          return true;
                      })
        .has_value();
}

std::optional<std::string> JniHostChannel::callString(const std::string& method, const std::string& signature,
                                                      const Args& args) {
    return call<std::string>(method, signature, args, kStringType,
                             [](JNIEnv* env, jclass c, jmethodID id, const jvalue* values) {
                                 jni::LocalRef<jstring> text(
                                     env, static_cast<jstring>(env->CallStaticObjectMethodA(c, id, values)));
                                 // Reading the string with an exception pending is not allowed.
                                 // The exception is left pending so that call() sees it and
                                 // discards this empty string; a null returned without an
                                 // exception comes back as a present, empty string.
                                 if (env->ExceptionCheck()) return std::string();
                                 return jni::readString(env, text.get());
                             });
}

std::optional<int> JniHostChannel::callInt(const std::string& method, const std::string& signature,
                                           const Args& args) {
    return call<int>(method, signature, args, "I",
                     [](JNIEnv* env, jclass c, jmethodID id, const jvalue* values) {
                         return int(env->CallStaticIntMethodA(c, id, values));
                     });
}
