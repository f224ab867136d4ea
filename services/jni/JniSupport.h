#pragma once
// What every call into the JVM needs: the VM kept from JNI_OnLoad, the calling thread's environment,
// local references that are always released, exceptions that are always cleared (a call made with
// one pending aborts the VM), strings in both directions, and host classes found from any thread.
#include <jni.h>

#include <string>
#include <string_view>
#include <utility>

namespace jni {

void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The calling thread's environment; a thread unknown to the JVM is attached (and detached again
// when it ends). Null without a VM.
JNIEnv* currentEnv();

// Clears a pending Java exception; true if there was one.
bool clearException(JNIEnv* env);

// A local reference released when it goes out of scope.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// UTF-8 text; a null string reads as empty.
std::string readString(JNIEnv* env, jstring string);
// A Java string made from UTF-8 through UTF-16 (ill-formed bytes become U+FFFD); null on failure.
LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8);

// Keeps the class loader of a host class found while the library loads. Threads the host did not
// start see only the system class loader, which cannot find the host's own classes.
void rememberClassLoader(JNIEnv* env, jclass hostClass);
// A class by its slash-separated name, through the remembered loader when there is one; null (with
// the exception cleared) when it cannot be found.
LocalRef<jclass> findClass(JNIEnv* env, const std::string& name);

}  // namespace jni
