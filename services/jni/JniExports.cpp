// The library's entry from the Android host: JNI_OnLoad keeps the VM, registers the host's advert
// call-backs and installs the JNI host channel.
#include <jni.h>

#include <memory>
#include <string>

#include "services/HostChannel.h"
#include "services/jni/JniHostChannel.h"
#include "services/jni/JniSupport.h"

#ifndef QUILTORA_HOST_PACKAGE
#error "QUILTORA_HOST_PACKAGE (the host's Java package, slash-separated) must be set by the build"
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

// One method at a time, so a host class that lacks one call-back still gets the others.
void registerCallbacks(JNIEnv* env, jclass hostClass, std::initializer_list<Callback> callbacks) {
    for (const Callback& callback : callbacks) {
        JNINativeMethod method{const_cast<char*>(callback.name), const_cast<char*>("()V"), callback.function};
        env->RegisterNatives(hostClass, &method, 1);
        jni::clearException(env);
    }
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jni::setJavaVM(vm);

    // Found here, the host's classes come from the host's own class loader.
    jni::LocalRef<jclass> videoView = jni::findClass(env, kPackage + "/ADRewardVideoView");
    jni::LocalRef<jclass> bannerView = jni::findClass(env, kPackage + "/ADBannerView");
    jni::LocalRef<jclass> bridge = jni::findClass(env, kPackage + "/ADView");
    if (videoView)
        registerCallbacks(env, videoView.get(),
                          {{"onRewardVideoClose", reinterpret_cast<void*>(rewardVideoClose)},
                           {"onRewardVideoCloseComplete", reinterpret_cast<void*>(rewardVideoCloseComplete)},
                           {"onRewardVideoSuccess", reinterpret_cast<void*>(rewardVideoSuccess)}});
    if (bannerView)
        registerCallbacks(env, bannerView.get(),
                          {{"onBannerSuccess", reinterpret_cast<void*>(bannerSuccess)}});
    for (jclass hostClass : {bridge.get(), videoView.get(), bannerView.get()})
        jni::rememberClassLoader(env, hostClass);

    HostChannel::install(std::make_unique<JniHostChannel>(kPackage + "/ADView"));
    return JNI_VERSION_1_6;
}
