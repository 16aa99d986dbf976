// The JNI form of the Java bridge, run in a real JVM against Java stand-ins of the share plug-in
// (org.stairhop.share.NativeSharePlugin, which records its calls) and of the engine's player
// class (org.stairhop.engine.StairhopPlayer). The JVM runs with -Xcheck:jni, which stops the
// program on a misused JNI call (a pending exception, a wrong argument type).
#include "engine/backends/android/JniJavaBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "share/NativeShareManager.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using VelmoroGames::NativeShareManager;

// The static local runs the creation once and keeps its result, a null one included, so after a
// failure each test's SetUp fails instead of trying again. The JVM is not destroyed here.
JavaVM* TheVm() {
    // A process can create one JVM only; every test shares it.
    static JavaVM* vm = [] {
        // The options hold raw pointers into these two strings, so both must live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + STAIRHOP_JNI_CLASS_PATH;
        std::string checks = "-Xcheck:jni";
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = checks.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the JVM does not know makes the creation fail, so the checks
        // cannot be dropped unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

// GetEnv gives an environment only on a thread attached to the JVM, which the creating thread is.
// On another thread the result is null. TheVm() must not be null here, which SetUp asserts before
// calling this.
JNIEnv* TheEnv() {
    void* env = nullptr;
    TheVm()->GetEnv(&env, JNI_VERSION_1_8);
    return static_cast<JNIEnv*>(env);
}

// Counts the bridge operations NativeShareManager makes, passing each to the JNI bridge.
class CountingBridge final : public JavaBridge {
public:
    // Only a reference is kept, so the wrapped bridge must outlive this one; TearDown follows that
    // order.
    explicit CountingBridge(JniJavaBridge& inner) : inner(inner) {}

    JavaHandle FindClass(const std::string& className) override {
        // Counted before the call is passed on, so a lookup that fails counts as well.
        ++classLookups[className];
        return inner.FindClass(className);
    }
    JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                    const std::string& fieldType) override {
        ++fieldReads;
        return inner.GetStaticObjectField(javaClass, field, fieldType);
    }
    bool CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                              const std::string& signature,
                              const std::vector<JavaValue>& args) override {
        return inner.CallStaticVoidMethod(javaClass, method, signature, args);
    }
    void ReleaseClass(JavaHandle javaClass) override {
        ++releases;
        inner.ReleaseClass(javaClass);
    }

    JniJavaBridge& inner;
    std::map<std::string, int> classLookups;
    int fieldReads = 0;
    int releases = 0;
};

class JniJavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TheVm(), nullptr) << "the JVM could not be created";
        env = TheEnv();
        // This local reference is held for the whole test. A native thread that stays attached has
        // no return to Java that would free it, so TearDown deletes it.
        plugin = env->FindClass("org/stairhop/share/NativeSharePlugin");
        ASSERT_NE(plugin, nullptr);
        // Java statics live as long as the one shared JVM, so the count must be set back for each
        // test. The other recorded fields are not reset, so they say something about a test only
        // once Calls() shows that it reached the plug-in.
        env->SetStaticIntField(plugin, StaticField("calls", "I"), 0);
        jni = std::make_unique<JniJavaBridge>(TheVm());
    }

    void TearDown() override {
        // The order matters: the handles came from the installed bridge, so they are forgotten
        // first. That bridge refers to jni, so it is taken out before jni is destroyed.
        NativeShareManager::ForgetHandles();
        JavaBridge::Set(nullptr);
        jni.reset();
        if (plugin) {
            env->DeleteLocalRef(plugin);
        }
        // A pending exception would carry over to the next test on this thread and break its JNI
        // calls, so the test that left it fails here.
        EXPECT_FALSE(env->ExceptionCheck());
    }

    // Routes NativeShareManager through the JNI bridge, counting its operations.
    CountingBridge& InstallCountingBridge() {
        auto counting = std::make_unique<CountingBridge>(*jni);
        // The reference is taken before the pointer is moved away. It is good until TearDown takes
        // the bridge out.
        CountingBridge& ref = *counting;
        JavaBridge::Set(std::move(counting));
        // Handles remembered from an earlier use would hide lookups from the new counters.
        NativeShareManager::ForgetHandles();
        return ref;
    }

    jfieldID StaticField(const char* name, const char* type) {
        return env->GetStaticFieldID(plugin, name, type);
    }

    int Calls() { return env->GetStaticIntField(plugin, StaticField("calls", "I")); }

    std::u16string Utf16(jstring text) {
        if (!text) {
            // A visible marker keeps a null string apart from an empty one, so a test expecting
            // u"" fails when Java received null.
            return u"<null>";
        }
        // The length counts UTF-16 units, not characters: U+1F3C6 takes two. Copying the units
        // unchanged keeps such pairs whole.
        const jsize length = env->GetStringLength(text);
        std::u16string out(static_cast<size_t>(length), u'\0');
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(out.data()));
        return out;
    }

    std::u16string RecordedString(const char* name) {
        auto text = static_cast<jstring>(
            env->GetStaticObjectField(plugin, StaticField(name, "Ljava/lang/String;")));
        std::u16string out = Utf16(text);
        env->DeleteLocalRef(text);
        return out;
    }

    std::vector<std::u16string> RecordedArray(const char* name) {
        auto array = static_cast<jobjectArray>(
            env->GetStaticObjectField(plugin, StaticField(name, "[Ljava/lang/String;")));
        std::vector<std::u16string> out;
        // A null array is read as an empty vector, so an empty result does not tell the two apart.
        for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
            auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            out.push_back(Utf16(element));
            env->DeleteLocalRef(element);
        }
        env->DeleteLocalRef(array);
        return out;
    }

    // The activity the player class holds, read straight through JNI.
    jobject CurrentActivity() {
        // Returns a local reference that the caller must delete.
        jclass player = env->FindClass("org/stairhop/engine/StairhopPlayer");
        jobject activity = env->GetStaticObjectField(
            player, env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"));
        env->DeleteLocalRef(player);
        return activity;
    }

    JNIEnv* env = nullptr;
    jclass plugin = nullptr;
    std::unique_ptr<JniJavaBridge> jni;
    testing_support::TempFolder temp;
};

TEST_F(JniJavaBridgeTest, OpensTheClassReadsTheActivityFieldAndReleases) {
    const JavaHandle found = jni->FindClass(NativeShareManager::PLUGIN_CLASS);
    ASSERT_TRUE(found);
    // Two references to one Java object can have different pointer values, so identity is asked
    // from the JVM instead of comparing pointers.
    EXPECT_TRUE(env->IsSameObject(jni->Object(found), plugin));

    const JavaHandle player = jni->FindClass(NativeShareManager::PLAYER_CLASS);
    ASSERT_TRUE(player);
    const JavaHandle activity = jni->GetStaticObjectField(
        player, NativeShareManager::ACTIVITY_FIELD, NativeShareManager::ACTIVITY_TYPE);
    ASSERT_TRUE(activity);
    jobject expected = CurrentActivity();
    EXPECT_TRUE(env->IsSameObject(jni->Object(activity), expected));
    env->DeleteLocalRef(expected);

    jni->ReleaseClass(player);
    EXPECT_EQ(jni->Object(player), nullptr);
    // The object read from the field outlives its class handle.
    EXPECT_NE(jni->Object(activity), nullptr);
}

TEST_F(JniJavaBridgeTest, LookupFailuresAreLoggedAndLeaveNoPendingException) {
    LogCapture log;
    EXPECT_FALSE(jni->FindClass("org.stairhop.share.NoSuchPlugin"));
    const JavaHandle found = jni->FindClass(NativeShareManager::PLUGIN_CLASS);
    ASSERT_TRUE(found);
    EXPECT_FALSE(jni->GetStaticObjectField(found, "noSuchField", "Ljava/lang/Object;"));
    // Right name, wrong type.
    EXPECT_FALSE(jni->GetStaticObjectField(found, "subject", "[Ljava/lang/String;"));
    // The name exists in the plug-in but not with this signature, so the lookup must fail before
    // anything runs; the count of calls stays 0.
    EXPECT_FALSE(jni->CallStaticVoidMethod(found, "Share", "(Ljava/lang/String;)V", {"x"}));
    EXPECT_FALSE(jni->CallStaticVoidMethod(found, "NoSuchMethod", "()V", {}));
    EXPECT_FALSE(env->ExceptionCheck());
    // One line for each of the five failures: the missing class, the missing field, the field of
    // another type, the signature that does not match and the missing method. The successful
    // FindClass between them adds no error.
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 5u);
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("org.stairhop.share.NoSuchPlugin"));
    EXPECT_EQ(Calls(), 0);
}

TEST_F(JniJavaBridgeTest, AMethodThatThrowsIsReportedAndTheBridgeGoesOn) {
    const JavaHandle found = jni->FindClass(NativeShareManager::PLUGIN_CLASS);
    LogCapture log;
    EXPECT_FALSE(
        jni->CallStaticVoidMethod(found, "Fail", "(Ljava/lang/String;)V", {std::string("broken")}));
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].message, HasSubstr("Fail"));
    // A further lookup must work, which it could not do reliably with the Java exception still
    // pending.
    EXPECT_TRUE(jni->FindClass(NativeShareManager::PLAYER_CLASS));
}

TEST_F(JniJavaBridgeTest, ShareCallsThePluginWithTheEightArgumentsInOrder) {
    const std::string picture = temp.File("screenshot.png");
    const std::string notes = temp.File("notes.txt");
    // The files must really exist, since AddFile leaves out a path it cannot find, as the empty
    // share below shows.
    testing_support::WriteText(picture, "png");
    testing_support::WriteText(notes, "txt");
    InstallCountingBridge();

    NativeShareManager share;
    share.AddFile(picture).AddFile(notes, "text/plain");
    share.SetSubject("Share Via");
    // Characters outside ASCII, one beyond U+FFFF: JNI's modified UTF-8 would garble it.
    share.SetText("Can you beat my score!!! caf\xC3\xA9 \xF0\x9F\x8F\x86");
    share.Share();

    ASSERT_EQ(Calls(), 1);
    // Widening each byte to one UTF-16 unit is right only for ASCII paths.
    const std::u16string p16(picture.begin(), picture.end());
    const std::u16string n16(notes.begin(), notes.end());
    EXPECT_THAT(RecordedArray("files"), ElementsAre(p16, n16));
    // The two arrays run in parallel: a file added without a type still gets an empty entry, which
    // keeps text/plain at the index of the notes.
    EXPECT_THAT(RecordedArray("mimes"), ElementsAre(u"", u"text/plain"));
    EXPECT_EQ(RecordedString("subject"), u"Share Via");
    EXPECT_EQ(RecordedString("text"), u"Can you beat my score!!! caf\u00e9 \U0001F3C6");
    EXPECT_EQ(RecordedString("targetPackage"), u"");
    EXPECT_EQ(RecordedString("targetClass"), u"");
    EXPECT_EQ(RecordedString("title"), u"");
    jobject context =
        env->GetStaticObjectField(plugin, StaticField("context", "Landroid/content/Context;"));
    jobject activity = CurrentActivity();
    EXPECT_NE(context, nullptr);
    EXPECT_TRUE(env->IsSameObject(context, activity));
    env->DeleteLocalRef(context);
    env->DeleteLocalRef(activity);
}

TEST_F(JniJavaBridgeTest, TwoSharesOpenThePluginAndTheActivityOnce) {
    CountingBridge& counting = InstallCountingBridge();
    // Each share uses its own temporary manager, so a single lookup for both shows that the
    // handles are kept outside the instances. The empty subject recorded after the second share
    // shows that nothing of the first one's content is carried over.
    NativeShareManager().SetSubject("first").Share();
    NativeShareManager().SetText("second").Share();

    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(RecordedString("subject"), u"");
    EXPECT_EQ(RecordedString("text"), u"second");
    EXPECT_TRUE(RecordedArray("files").empty());
    EXPECT_EQ(counting.classLookups[NativeShareManager::PLUGIN_CLASS], 1);
    EXPECT_EQ(counting.classLookups[NativeShareManager::PLAYER_CLASS], 1);
    EXPECT_EQ(counting.fieldReads, 1);
    // The player class is let go once the activity is read.
    EXPECT_EQ(counting.releases, 1);
}

TEST_F(JniJavaBridgeTest, AnEmptyShareWarnsAndNeverReachesJava) {
    CountingBridge& counting = InstallCountingBridge();
    LogCapture log;
    NativeShareManager share;
    // The missing file is refused with a warning, so the share has no content. Share then stops
    // before it looks up any class, and the log holds one line from each of the two calls.
    share.AddFile(temp.File("missing.png"));
    share.Share();

    EXPECT_EQ(Calls(), 0);
    EXPECT_TRUE(counting.classLookups.empty());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message,
              "File does not exist at path or permission denied: " + temp.File("missing.png"));
    EXPECT_EQ(log.Lines()[1].message, "Share Error: attempting to share nothing!");
}

}  // namespace
}  // namespace engine
