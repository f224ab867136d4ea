/*
 * Keeps the VM and the host's class loader for the whole process, and builds environments, strings
 * and class lookups on them. setJavaVM() has to come first, as currentEnv() gives null until then.
 * Once rememberClassLoader() succeeds, findClass() uses that loader instead of FindClass. The
 * string and class helpers clear the exceptions they raise, so callers test for null or empty
 * results.
 */
#include "services/jni/JniSupport.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "services/jni/Utf16.h"

namespace jni {
namespace {
std::atomic<JavaVM*> javaVM{nullptr};
jobject classLoader = nullptr;  // a global reference, set while the library loads
jmethodID loadClassMethod = nullptr;

// Detaches a thread that currentEnv attached, when the thread ends.
struct AttachedThread {
    // Stays false on threads the JVM already knew, which must not be detached from here.
    bool attached = false;
    ~AttachedThread() {
        if (JavaVM* vm = javaVM.load(); attached && vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;
}  // namespace

void setJavaVM(JavaVM* vm) {
    javaVM = vm;
}
JavaVM* getJavaVM() {
    return javaVM;
}

JNIEnv* currentEnv() {
    JavaVM* vm = javaVM;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // Only a detached thread is worth attaching; another error, such as an unsupported version,
    // ends in null.
    if (state != JNI_EDETACHED || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    attachedThread.attached = true;
    return env;
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::string readString(JNIEnv* env, jstring string) {
    if (!string) return {};
    jsize length = env->GetStringLength(string);
    // The length counts UTF-16 units, so a character outside the basic plane takes two.
    // GetStringRegion copies them, leaving nothing to release.
    std::u16string units(std::size_t(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return {};
    return utf16ToUtf8(units);
}

LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    // jsize is a 32-bit signed integer; a longer text would not fit the cast below.
    if (units.size() > std::size_t(INT_MAX)) return {env, nullptr};
    jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    clearException(env);  // out of memory
    return {env, string};
}

void rememberClassLoader(JNIEnv* env, jclass hostClass) {
    // The first loader kept wins, and later calls return here.
    if (classLoader || !hostClass) return;
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (clearException(env) || !classClass || !loaderClass) return;
    jmethodID getClassLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass =
        env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(env) || !getClassLoader || !loadClass) return;
    LocalRef<jobject> loader(env, env->CallObjectMethod(hostClass, getClassLoader));
    if (clearException(env) || !loader) return;  // the boot loader: FindClass will do
    // A local reference would end with the native call that made it; the global one works later
    // and on other threads.
    classLoader = env->NewGlobalRef(loader.get());
    loadClassMethod = loadClass;
}

LocalRef<jclass> findClass(JNIEnv* env, const std::string& name) {
    if (!classLoader) {
        jclass found = env->FindClass(name.c_str());
        clearException(env);
        return {env, found};
    }
    // loadClass wants dots where FindClass wants slashes: "com/example/ADView" becomes
    // "com.example.ADView".
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    LocalRef<jstring> binaryName = newString(env, dotted);
    if (!binaryName) return {env, nullptr};
    auto found = static_cast<jclass>(env->CallObjectMethod(classLoader, loadClassMethod, binaryName.get()));
    if (clearException(env)) return {env, nullptr};
    return {env, found};
}

}  // namespace jni
