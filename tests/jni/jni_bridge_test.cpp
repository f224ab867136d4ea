// The host bridge against a real JVM: the stand-in host's classes (tests/jni/java) live behind a
// class loader of their own, load the game's library (JNI_OnLoad), answer its calls, lack some
// methods, throw from one and call back from threads of their own; one of their classes is reached
// only after the library loaded. The JVM runs with -Xcheck:jni, which aborts on a JNI call made with
// an exception pending.
#include <SDL2/SDL_log.h>
#include <jni.h>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "services/SDKManager.h"
#include "services/jni/JniHostChannel.h"
#include "services/jni/Utf16.h"
#include "state/DataManager.h"
#include "tests/unit/engine/core/Stage.h"
#include "tests/unit/services/BridgeStandIns.h"

namespace {
using services_test::RecordingGameSide;

// What the JVM prints (its -Xcheck:jni warnings among it), kept for the test to read.
std::mutex jvmOutputMutex;
std::string jvmOutput;

jint JNICALL collectJvmOutput(FILE*, const char* format, va_list args) {
    char line[4096];
    int n = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(jvmOutputMutex);
    jvmOutput += line;
    return n;
}

std::string takeJvmOutput() {
    std::lock_guard lock(jvmOutputMutex);
    return std::exchange(jvmOutput, {});
}

// The test's own view of the host's classes, in plain JNI (not through the code under test).
class JavaHost {
public:
    // One JVM per process: a JVM cannot be made twice.
    static JavaHost& instance() {
        static JavaHost* host = new JavaHost();
        return *host;
    }
    bool started() const { return loader_ != nullptr; }
    const std::string& loadLog() const { return loadLog_; }
    JNIEnv* env() const { return env_; }

    // Static methods of the host classes; a null argument passes null.
    void call(const char* className, const char* method) {
        jclass c = hostClass(className);
        env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, "()V"));
        checked(c);
    }
    void callWithString(const char* className, const char* method, const char* arg) {
        jclass c = hostClass(className);
        jstring text = arg ? env_->NewStringUTF(arg) : nullptr;
        env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, "(Ljava/lang/String;)V"), text);
        checked(c, text);
    }
    std::string callString(const char* className, const char* method) {
        jstring text = stringResult(className, method);
        std::string result = "<null>";
        if (text) {
            const char* chars = env_->GetStringUTFChars(text, nullptr);
            result = chars;
            env_->ReleaseStringUTFChars(text, chars);
        }
        checked(text);
        return result;
    }
    std::u16string units(const char* className, const char* method) {
        jstring text = stringResult(className, method);
        std::u16string result(std::size_t(env_->GetStringLength(text)), u'\0');
        env_->GetStringRegion(text, 0, jsize(result.size()), reinterpret_cast<jchar*>(result.data()));
        checked(text);
        return result;
    }

private:
    JavaHost() {
        std::string classPath = std::string("-Djava.class.path=") + LAUNCHER_CLASS_DIR;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(collectJvmOutput)}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 3, options, JNI_FALSE};
        if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) return;
        jclass launcher = env_->FindClass("quiltora/jvmtest/HostLauncher");
        jmethodID start = env_->GetStaticMethodID(launcher, "start",
                                                  "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                                                  "String;Ljava/lang/String;)Ljava/lang/ClassLoader;");
        jstring dir = env_->NewStringUTF(HOST_CLASS_DIR), late = env_->NewStringUTF(LATE_CLASS_DIR),
                package = env_->NewStringUTF(HOST_PACKAGE), library = env_->NewStringUTF(GAME_LIBRARY);
        // What the game logs while its library loads.
        SDL_LogOutputFunction logOutput = nullptr;
        void* logTarget = nullptr;
        SDL_LogGetOutputFunction(&logOutput, &logTarget);
        SDL_LogSetOutputFunction(
            [](void* log, int, SDL_LogPriority, const char* message) {
                *static_cast<std::string*>(log) += std::string(message) + "\n";
            },
            &loadLog_);
        jobject loader = env_->CallStaticObjectMethod(launcher, start, dir, late, package, library);
        SDL_LogSetOutputFunction(logOutput, logTarget);
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            return;
        }
        loader_ = env_->NewGlobalRef(loader);
        jclass loaderClass = env_->FindClass("java/lang/ClassLoader");
        loadClass_ = env_->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        checked(launcher, dir, late, package, library, loader, loaderClass);
    }
    jclass hostClass(const char* name) {
        jstring binaryName = env_->NewStringUTF((std::string(HOST_PACKAGE) + "." + name).c_str());
        auto c = static_cast<jclass>(env_->CallObjectMethod(loader_, loadClass_, binaryName));
        checked(binaryName);
        return c;
    }
    jstring stringResult(const char* className, const char* method) {
        jclass c = hostClass(className);
        auto text = static_cast<jstring>(
            env_->CallStaticObjectMethod(c, env_->GetStaticMethodID(c, method, "()Ljava/lang/String;")));
        checked(c);
        return text;
    }
    // Fails the test on an exception in the test's own calls, and drops the local references.
    template <class... Refs>
    void checked(Refs... refs) {
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "the stand-in host threw";
        }
        for (jobject ref : {jobject(refs)...})
            if (ref) env_->DeleteLocalRef(ref);
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::string loadLog_;
};

// The JVM's complaints about how native code used JNI.
bool hasJniWarning(const std::string& output) {
    for (const char* warning : {"WARNING in native method", "JNI local refs", "exception pending", "FATAL"})
        if (output.find(warning) != std::string::npos) return true;
    return false;
}

class JniBridgeTest : public engine::testing::Stage {
protected:
    void SetUp() override {
        ASSERT_TRUE(java().started()) << "the JVM or the stand-in host did not start";
        Stage::SetUp();
        engine::MainThread::instance().discard();
        DataManager::getInstance()->setBannerSuccess(false);
        DataManager::getInstance()->setBannerVisible(false);
        game = RecordingGameSide::install();
        java().callWithString("ADView", "setBannerHeight", "50");
        java().callWithString("ADView", "setLanguage", "pt-BR");
        takeCalls();
        takeJvmOutput();
    }
    void TearDown() override {
        EXPECT_FALSE(java().env()->ExceptionCheck()) << "a Java exception was left pending";
        std::string output = takeJvmOutput();
        EXPECT_FALSE(hasJniWarning(output)) << output;
        SDKGameSide::install(nullptr);
        Stage::TearDown();
    }

    static JavaHost& java() { return JavaHost::instance(); }
    static std::string takeCalls() { return java().callString("ADView", "takeCalls"); }

    RecordingGameSide* game = nullptr;
};

TEST_F(JniBridgeTest, RequestsReachTheHostByNameAndSignature) {
    ASSERT_NE(dynamic_cast<JniHostChannel*>(HostChannel::current()), nullptr)
        << "JNI_OnLoad installs the channel";
    SDKManager::showBanner();
    SDKManager::hideBanner();
    SDKManager::showCBInterstial();
    SDKManager::showAmobInterstial();
    SDKManager::addRewardVideo();
    SDKManager::showRewardVideo();
    SDKManager::onCommon();
    SDKManager::onOpenOther("https://example.com/app?id=7&x=1");
    EXPECT_EQ(takeCalls(),
              "showBanner,hideBanner,showChartBoostInterstitial,showAdmobInterstitial,addRewardVideo,"
              "showRewardVideo,onCommon,onOpenOther");
    EXPECT_EQ(java().callString("ADView", "getLastTarget"), "https://example.com/app?id=7&x=1");
    // What is not a web link never reaches the Java side.
    for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "-oProxyCommand=x"})
        SDKManager::onOpenOther(target);
    EXPECT_EQ(takeCalls(), "");
    EXPECT_EQ(java().callString("ADView", "getLastTarget"), "https://example.com/app?id=7&x=1");
    EXPECT_EQ(HostChannel::current()->callInt("getVersionCode", "()I"), 42);
}

TEST_F(JniBridgeTest, HostAnswersAreReadAsText) {
    EXPECT_EQ(SDKManager::getBannerHeight(), 65);
    java().callWithString("ADView", "setBannerHeight", "abc");
    EXPECT_EQ(SDKManager::getBannerHeight(), 15);
    EXPECT_EQ(SDKManager::getLanguage(), "pt-BR");
    java().callWithString("ADView", "setLanguage", "\xe4\xb8\xad\xe6\x96\x87");  // 中文
    EXPECT_EQ(SDKManager::getLanguage(), "\xe4\xb8\xad\xe6\x96\x87");
    java().callWithString("ADView", "setLanguage", nullptr);
    EXPECT_EQ(SDKManager::getLanguage(), "");
    // A null string is still an answer: the method exists.
    EXPECT_EQ(HostChannel::current()->callString("getLanguage", "()Ljava/lang/String;"), std::string());
}

TEST_F(JniBridgeTest, MissingThrowingAndMismatchedMethodsAreSkippedAndTheNextCallStillWorks) {
    SDKManager::onYinSiZhengCe();                                    // the host has no such method
    EXPECT_FALSE(SDKManager::onSewingPattern("/data/pattern.pdf"));  // an optional method it lacks too
    EXPECT_EQ(SDKManager::getCountry(), "");                         // the host's getCountry returns an int
    SDKManager::showCommon();                                        // throws inside the host
    EXPECT_FALSE(java().env()->ExceptionCheck());
    SDKManager::onCommon();  // aborts under -Xcheck:jni if an exception were left pending
    EXPECT_EQ(takeCalls(), "showCommon,onCommon");

    HostChannel* host = HostChannel::current();
    EXPECT_FALSE(host->callVoid("showCommon", "()V"));  // a method that threw counts as missing
    EXPECT_FALSE(host->callVoid("getLanguage", "()Ljava/lang/String;"));   // result kind does not match
    EXPECT_FALSE(host->callVoid("onOpenOther", "(Ljava/lang/String;)V"));  // too few arguments
    EXPECT_FALSE(host->callVoid("onOpenOther", "(I)V", {"7"}));            // not a string parameter
    EXPECT_EQ(host->callInt("getLanguage", "()I"), std::nullopt);          // no such signature
    EXPECT_EQ(takeCalls(), "showCommon");

    JniHostChannel missingClass("no/such/ADView");
    EXPECT_FALSE(missingClass.callVoid("showBanner", "()V", {}));
    EXPECT_EQ(missingClass.callString("getLanguage", "()Ljava/lang/String;", {}), std::nullopt);
    EXPECT_TRUE(HostChannel::current()->callVoid("showBanner", "()V"));
}

TEST_F(JniBridgeTest, StringsCrossAsUtf16SoIllFormedTextCannotHurtTheVm) {
    const std::string emoji = "\xf0\x9f\x98\x80 \xe5\xa5\xbd";  // U+1F600, space, 好
    HostChannel& host = *HostChannel::current();
    auto openOther = [&](const std::string& target) {
        host.callVoid("onOpenOther", "(Ljava/lang/String;)V", {target});
    };
    openOther(emoji);
    EXPECT_EQ(java().units("ADView", "getLastTarget").size(), 4u);  // a surrogate pair, a space and one unit

    // Stray bytes, a UTF-8-encoded surrogate and a truncated sequence, as a network reply may hold.
    openOther(
        "a\xff\xfe"
        "b\xed\xa0\x80"
        "c\xe4\xb8");
    EXPECT_EQ(java().units("ADView", "getLastTarget"), u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFD");
    openOther(std::string("nul\0inside", 10));
    EXPECT_EQ(java().units("ADView", "getLastTarget").size(), 10u);
}

TEST_F(JniBridgeTest, LocalReferencesAreReleased) {
    // Under -Xcheck:jni the JVM warns when a native frame holds more local references than it
    // planned for; a leak of one per call shows within a few calls.
    for (int i = 0; i < 200; ++i) {
        SDKManager::getLanguage();
        SDKManager::onOpenOther("x");
        SDKManager::onYinSiZhengCe();
        SDKManager::showCommon();
    }
    EXPECT_EQ(takeJvmOutput().find("JNI local refs"), std::string::npos);
}

TEST_F(JniBridgeTest, ACallBackClassReachedAfterLoadingIsBoundByItsStandardNameAndTheMissIsLoggedOnce) {
    // The stand-in host adds the banner's class to its loader after the library loaded.
    EXPECT_EQ(java().loadLog(),
              "JNI_OnLoad could not bind ADBannerView.onBannerSuccess; the VM binds them by their Java_ "
              "names on first call\n");
    java().call("ADBannerView", "fireOnHostThread");
    frames(1);
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
}

TEST_F(JniBridgeTest, CallBacksFromHostThreadsRunOnTheMainThreadAfterAFrame) {
    SDKManager::showBanner();
    java().call("ADBannerView", "fireOnHostThread");
    EXPECT_FALSE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(engine::MainThread::instance().pending(), 1u);
    frames(1);
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(game->mainLayerY, 65);

    for (const char* event : {"success", "complete", "close"})
        java().callWithString("ADRewardVideoView", "fireOnHostThread", event);
    EXPECT_TRUE(game->steps.empty());
    frames(1);
    EXPECT_EQ(game->steps, (std::vector<std::string>{"video ready", "music resumed", "closed watched",
                                                     "music resumed", "closed early"}));
    for (std::thread::id id : game->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    for (const Case& c :
         {Case{"plain", u"plain"}, Case{"\xc3\xa9", u"\u00e9"}, Case{"\xc0\xaf", u"\uFFFD\uFFFD"},
          Case{"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"}, Case{"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
          Case{"\xf0\x9f\x98", u"\uFFFD"}, Case{"\x80", u"\uFFFD"},
          Case{"\xf0\x9f\x98\x80", u"\U0001F600"}}) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    }
    EXPECT_EQ(utf16ToUtf8(u"\U0001F600\u00e9"), "\xf0\x9f\x98\x80\xc3\xa9");
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

}  // namespace
