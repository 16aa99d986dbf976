// NativeShareManager over a recording Java bridge: what reaches the plug-in, in which order,
// and the two log lines.
#include "share/NativeShareManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "support/TempFolder.h"

namespace {

using engine::JavaHandle;
using engine::JavaValue;
using engine::LogLevel;
using ::testing::ElementsAre;
using VelmoroGames::NativeShareManager;
using Strings = std::vector<std::string>;

// Answers with fixed handles and writes down every operation.
class RecordingBridge final : public engine::JavaBridge {
public:
    // Holds copies, so the arguments can be checked after the call that passed them has returned.
    struct Call {
        JavaHandle javaClass;
        std::string method;
        std::string signature;
        std::vector<JavaValue> args;
    };

    // A lookup is written down even when the class is unknown and the answer is an empty handle,
    // so repeated attempts show in the list.
    JavaHandle FindClass(const std::string& className) override {
        lookups.push_back(className);
        return className == NativeShareManager::PLUGIN_CLASS   ? PLUGIN
               : className == NativeShareManager::PLAYER_CLASS ? PLAYER
                                                               : JavaHandle{};
    }
    JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                    const std::string& fieldType) override {
        // Name and type are joined by one space, which gives entries like "currentActivity
        // Landroid/app/Activity;".
        fields.push_back(field + " " + fieldType);
        return javaClass == PLAYER && field == "currentActivity" ? ACTIVITY : JavaHandle{};
    }
    bool CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                              const std::string& signature,
                              const std::vector<JavaValue>& args) override {
        calls.push_back({javaClass, method, signature, args});
        return true;
    }
    void ReleaseClass(JavaHandle javaClass) override { released.push_back(javaClass); }

    // The three handles differ from each other, so passing the plug-in class where the activity
    // belongs fails a comparison.
    static constexpr JavaHandle PLUGIN{11};
    static constexpr JavaHandle PLAYER{22};
    static constexpr JavaHandle ACTIVITY{33};

    Strings lookups;
    Strings fields;
    std::vector<Call> calls;
    std::vector<JavaHandle> released;
};

class NativeShare : public ::testing::Test {
protected:
    // Installs a fresh bridge for each test. The raw pointer is taken before ownership moves to
    // JavaBridge and is good only while that bridge stays installed.
    void SetUp() override {
        auto recording = std::make_unique<RecordingBridge>();
        bridge = recording.get();
        engine::JavaBridge::Set(std::move(recording));
        // The handles are kept statically, beyond one manager's life. Forgetting them makes the
        // test look its classes up in the new bridge and not use those of an earlier one.
        NativeShareManager::ForgetHandles();
    }
    void TearDown() override {
        engine::JavaBridge::Set(nullptr);
        NativeShareManager::ForgetHandles();
    }

    // The file has to exist before AddFile is called, because a path that is not there is left out
    // of the share.
    std::string ExistingFile(const char* name) {
        const std::string path = temp.File(name);
        testing_support::WriteText(path, "x");
        return path;
    }

    RecordingBridge* bridge = nullptr;
    testing_support::TempFolder temp;
};

TEST_F(NativeShare, ThePluginGetsTheEightArgumentsInOrder) {
    const std::string a = ExistingFile("a.png");
    const std::string b = ExistingFile("b.txt");
    NativeShareManager share;
    // Files and types travel as parallel arrays: a.png is added without a type and gets "" at
    // index 0, so "text/plain" stays at index 1 beside b.txt.
    share.AddFile(a).AddFile(b, "text/plain").SetSubject("Share Via").SetText("hello");
    share.Share();

    // ASSERT, because the next line indexes the list and would read past its end if no call was
    // made.
    ASSERT_EQ(bridge->calls.size(), 1u);
    const RecordingBridge::Call& call = bridge->calls[0];
    EXPECT_EQ(call.javaClass, RecordingBridge::PLUGIN);
    EXPECT_EQ(call.method, "Share");
    // The JNI signature has to agree with the argument list: a Context, two strings, two string
    // arrays and three strings make eight parameters, and V is the void return.
    EXPECT_EQ(call.signature,
              "(Landroid/content/Context;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;"
              "[Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_THAT(call.args,
                ElementsAre(JavaValue(RecordingBridge::ACTIVITY), JavaValue(""), JavaValue(""),
                            JavaValue(Strings{a, b}), JavaValue(Strings{"", "text/plain"}),
                            JavaValue("Share Via"), JavaValue("hello"), JavaValue("")));
    // The activity is read from the player class, which is then let go.
    EXPECT_THAT(bridge->fields, ElementsAre("currentActivity Landroid/app/Activity;"));
    EXPECT_THAT(bridge->released, ElementsAre(RecordingBridge::PLAYER));
}

TEST_F(NativeShare, MissingFilesAreLoggedAndLeftOut) {
    engine::LogCapture log;
    NativeShareManager share;
    // Three ways to have no file: an empty path, an absent one and a path with nothing behind it.
    // The absent path is logged just like the empty one.
    share.AddFile("").AddFile(std::nullopt).AddFile(temp.File("gone.png"), "image/png");
    EXPECT_TRUE(share.Files().empty());
    // The type given for gone.png has to be dropped with its path, or the types that follow would
    // belong to the wrong files.
    EXPECT_TRUE(share.Mimes().empty());
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 3u);
    EXPECT_EQ(log.Lines()[0].message, "File does not exist at path or permission denied: ");
    EXPECT_EQ(log.Lines()[1].message, "File does not exist at path or permission denied: ");
    EXPECT_EQ(log.Lines()[2].message,
              "File does not exist at path or permission denied: " + temp.File("gone.png"));

    // A folder is no file to attach either.
    share.AddFile(temp.Path());
    EXPECT_TRUE(share.Files().empty());
}

TEST_F(NativeShare, ASubjectAloneIsEnoughAndAnEmptyShareWarnsWithoutACall) {
    NativeShareManager().SetSubject("Share Via").Share();
    EXPECT_EQ(bridge->calls.size(), 1u);

    // Starts after the first share, so only the lines of the empty one are counted.
    engine::LogCapture log;
    NativeShareManager().SetSubject("").SetText("").Share();
    // Still 1 from the share above: the empty share stops before it reaches the plug-in.
    EXPECT_EQ(bridge->calls.size(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].Text(), "share: warning: Share Error: attempting to share nothing!");
}

TEST_F(NativeShare, AnAbsentValueKeepsThePreviousOneAndAnEmptyOneReplacesIt) {
    NativeShareManager share;
    // std::nullopt means "leave it as it is", unlike the empty string further down, which is a
    // value of its own and clears the subject.
    share.SetSubject("first").SetSubject(std::nullopt);
    share.SetText("kept").SetText(std::nullopt);
    EXPECT_EQ(share.Subject(), "first");
    EXPECT_EQ(share.Text(), "kept");
    share.SetSubject("");
    EXPECT_EQ(share.Subject(), "");
}

TEST_F(NativeShare, TwoSharesOpenThePluginAndTheActivityOnce) {
    // Each share uses its own temporary manager, so whatever is reused between them cannot be
    // stored in the object.
    NativeShareManager().SetText("one").Share();
    NativeShareManager().SetText("two").Share();
    ASSERT_EQ(bridge->calls.size(), 2u);
    // Index 6 is the text: the activity is 0, the subject 5. std::get throws if the argument holds
    // another type.
    EXPECT_EQ(std::get<std::string>(bridge->calls[1].args[6]), "two");
    EXPECT_EQ(std::get<JavaHandle>(bridge->calls[1].args[0]), RecordingBridge::ACTIVITY);
    // One lookup per class for two shares, with the plug-in looked up before the player.
    EXPECT_THAT(bridge->lookups,
                ElementsAre(NativeShareManager::PLUGIN_CLASS, NativeShareManager::PLAYER_CLASS));
    EXPECT_EQ(bridge->fields.size(), 1u);
}

TEST_F(NativeShare, AMissingPluginIsTriedAgainOnTheNextShare) {
    // A bridge that knows no classes: nothing is called, and nothing wrong is kept.
    class Empty final : public engine::JavaBridge {
    public:
        JavaHandle FindClass(const std::string&) override { return {}; }
        JavaHandle GetStaticObjectField(JavaHandle, const std::string&,
                                        const std::string&) override {
            return {};
        }
        bool CallStaticVoidMethod(JavaHandle, const std::string&, const std::string&,
                                  const std::vector<JavaValue>&) override {
            // ADD_FAILURE marks the test as failed but lets it go on to the second share.
            ADD_FAILURE() << "called without a class";
            return false;
        }
        void ReleaseClass(JavaHandle) override {}
    };
    // Replaces the bridge from SetUp, so the fixture's pointer may not be used from here on.
    engine::JavaBridge::Set(std::make_unique<Empty>());
    NativeShareManager().SetText("lost").Share();
    // ForgetHandles is not called between the two bridges: the second share succeeds only if the
    // failed lookup was not remembered as a result.
    engine::JavaBridge::Set(std::make_unique<RecordingBridge>());
    // The cast holds because the line above has just installed a bridge of this type.
    auto& later = static_cast<RecordingBridge&>(engine::JavaBridge::Get());
    NativeShareManager().SetText("found").Share();
    EXPECT_EQ(later.calls.size(), 1u);
}

}  // namespace
