// What the stand-in host loads with System.load: the JVM calls this JNI_OnLoad, which runs the game's
// own (exported by the test program) in the same class context, as if the game were this library.
#include <dlfcn.h>
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    using OnLoad = jint (*)(JavaVM*, void*);
    // The program comes first in the global scope; this library was loaded locally and is not in it.
    auto gameOnLoad = reinterpret_cast<OnLoad>(dlsym(dlopen(nullptr, RTLD_NOW), "JNI_OnLoad"));
    return gameOnLoad ? gameOnLoad(vm, reserved) : JNI_ERR;
}
