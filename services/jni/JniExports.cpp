// The library's entry from the Android host: JNI_OnLoad keeps the VM, registers the host's advert
// call-backs (also exported under their standard names) and installs the JNI host channel.
#include <SDL2/SDL_log.h>
#include <jni.h>

#include <memory>
#include <string>

#include "services/HostChannel.h"
#include "services/jni/JniHostChannel.h"
#include "services/jni/JniSupport.h"

#ifndef QUILTORA_HOST_PACKAGE
#error "QUILTORA_HOST_PACKAGE (the host's Java package, slash-separated) must be set by the build"
#endif
#ifndef QUILTORA_JNI_PREFIX
#error "QUILTORA_JNI_PREFIX (Java_ and the mangled host package) must be set by the build"
#endif

namespace {
const std::string kPackage = QUILTORA_HOST_PACKAGE;

// Host threads call these; the game acts on them on its main thread.
void JNICALL rewardVideoClose(JNIEnv*, jobject) {
    HostChannel::deliver(HostEvent::RewardVideoClose);
}
void JNICALL rewardVideoCloseComplete(JNIEnv*, jobject) {
    HostChannel::deliver(HostEvent::RewardVideoCloseComplete);
}
void JNICALL rewardVideoSuccess(JNIEnv*, jobject) {
    HostChannel::deliver(HostEvent::RewardVideoSuccess);
}
void JNICALL bannerSuccess(JNIEnv*, jobject) {
    HostChannel::deliver(HostEvent::BannerSuccess);
}

struct Callback {
    const char* name;
    void* function;
};

// One method at a time, so a host class that lacks one call-back still gets the others. Adds what
// could not be bound to `unbound`.
void registerCallbacks(JNIEnv* env, const std::string& className, std::initializer_list<Callback> callbacks,
                       std::string& unbound) {
    jni::LocalRef<jclass> hostClass = jni::findClass(env, kPackage + "/" + className);
    for (const Callback& callback : callbacks) {
        JNINativeMethod method{const_cast<char*>(callback.name), const_cast<char*>("()V"), callback.function};
        bool bound = hostClass && env->RegisterNatives(hostClass.get(), &method, 1) == JNI_OK;
        jni::clearException(env);
        if (!bound) unbound += (unbound.empty() ? "" : ", ") + className + "." + callback.name;
    }
}
}  // namespace

// The same call-backs under their standard names, which the VM looks up on a native method's first
// call when JNI_OnLoad could not bind it (a host class its class loader could not find yet).
#define QUILTORA_JNI_PASTE(a, b) a##b
#define QUILTORA_JNI_JOIN(a, b) QUILTORA_JNI_PASTE(a, b)
#define QUILTORA_JNI_EXPORT(className, method, function)                                               \
    extern "C" JNIEXPORT void JNICALL QUILTORA_JNI_JOIN(QUILTORA_JNI_PREFIX, _##className##_##method)( \
        JNIEnv * env, jobject self) {                                                                  \
        function(env, self);                                                                           \
    }
QUILTORA_JNI_EXPORT(ADRewardVideoView, onRewardVideoClose, rewardVideoClose)
QUILTORA_JNI_EXPORT(ADRewardVideoView, onRewardVideoCloseComplete, rewardVideoCloseComplete)
QUILTORA_JNI_EXPORT(ADRewardVideoView, onRewardVideoSuccess, rewardVideoSuccess)
QUILTORA_JNI_EXPORT(ADBannerView, onBannerSuccess, bannerSuccess)

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jni::setJavaVM(vm);

    // Found here, the host's classes come from the host's own class loader.
    std::string unbound;
    registerCallbacks(env, "ADRewardVideoView",
                      {{"onRewardVideoClose", reinterpret_cast<void*>(rewardVideoClose)},
                       {"onRewardVideoCloseComplete", reinterpret_cast<void*>(rewardVideoCloseComplete)},
                       {"onRewardVideoSuccess", reinterpret_cast<void*>(rewardVideoSuccess)}},
                      unbound);
    registerCallbacks(env, "ADBannerView", {{"onBannerSuccess", reinterpret_cast<void*>(bannerSuccess)}},
                      unbound);
    if (!unbound.empty())
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "JNI_OnLoad could not bind %s; the VM binds them by their Java_ names on first call",
                    unbound.c_str());
    for (const char* name : {"/ADView", "/ADRewardVideoView", "/ADBannerView"})
        if (jni::LocalRef<jclass> hostClass = jni::findClass(env, kPackage + name))
            jni::rememberClassLoader(env, hostClass.get());

    HostChannel::install(std::make_unique<JniHostChannel>(kPackage + "/ADView"));
    return JNI_VERSION_1_6;
}
