// What the stand-in host loads with System.load: the JVM calls this JNI_OnLoad, which runs the game's
// own (exported by the test program) in the same class context, as if the game were this library.
// The JVM looks up natives JNI_OnLoad did not bind in this library by their standard names; each of
// those hands over to the game's export of the same name.
#include <dlfcn.h>
#include <jni.h>

namespace {
// Looked up from the program: this library was loaded locally and is not in its scope.
void* gameExport(const char* name) {
    static void* program = dlopen(nullptr, RTLD_NOW);
    return dlsym(program, name);
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    using OnLoad = jint (*)(JavaVM*, void*);
    auto gameOnLoad = reinterpret_cast<OnLoad>(gameExport("JNI_OnLoad"));
    return gameOnLoad ? gameOnLoad(vm, reserved) : JNI_ERR;
}

#define SHIM_PASTE(a, b) a##b
#define SHIM_JOIN(a, b) SHIM_PASTE(a, b)
#define SHIM_FORWARD_NAMED(name) SHIM_FORWARD_EXPANDED(name)
#define SHIM_FORWARD_EXPANDED(name)                                                     \
    extern "C" JNIEXPORT void JNICALL name(JNIEnv* env, jobject self) {                 \
        using CallBack = void (*)(JNIEnv*, jobject);                                    \
        if (auto game = reinterpret_cast<CallBack>(gameExport(#name))) game(env, self); \
    }
#define SHIM_FORWARD(className, method) \
    SHIM_FORWARD_NAMED(SHIM_JOIN(QUILTORA_JNI_PREFIX, _##className##_##method))

SHIM_FORWARD(ADRewardVideoView, onRewardVideoClose)
SHIM_FORWARD(ADRewardVideoView, onRewardVideoCloseComplete)
SHIM_FORWARD(ADRewardVideoView, onRewardVideoSuccess)
SHIM_FORWARD(ADBannerView, onBannerSuccess)
