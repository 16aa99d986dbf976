// ShareManager: the capture of the lost moment and reading it back, the share links and their
// escaping, and the share sheet on the desktop (xdg-email).
#include "share/ShareManager.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/headless/HeadlessRenderBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Links.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "share/NativeShareManager.h"
#include "support/LoseRun.h"
#include "support/RenderFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::ScopedEnv;
using ::testing::HasSubstr;
using testing_support::LoseRun;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;
using VelmoroGames::NativeShareManager;
using VelmoroGames::ShareManager;

// Sets up a 90 by 160 headless world with a share manager and a component that loses on demand;
// Capture() raises its flag and runs the one frame that is captured. The picture is then available
// from memory, while its file may be read only after FlushCurrent. The link and mail tests put
// small shell scripts in place of the real programs and read what these wrote after
// Links::WaitAll. The link program, the Java bridge and the share handles outlive a world, so the
// destructor resets them. Tests of plain text and links do without the fixture.
struct ShareFixture : render_test::RenderWorldFixture {
    ShareFixture() : RenderWorldFixture({90, 160}) {
        engine::Camera& camera = AddCamera();
        // Top and bottom colours share no channel, so the first and third bytes of one pixel tell
        // which end of the picture it came from.
        camera.skyTop = {1.0f, 0.0f, 0.0f, 1};
        camera.skyBottom = {0.0f, 0.0f, 1.0f, 1};
        share = &world->CreateObject("ShareManager").AddComponent<ShareManager>();
        loser = &world->CreateObject("Player").AddComponent<LoseRun>();
    }
    ~ShareFixture() {
        // Waits first, so programs a test has started are finished before the settings they belong
        // to are reset.
        engine::Links::WaitAll();
        engine::Links::SetProgram("xdg-open");
        engine::JavaBridge::Set(nullptr);
        NativeShareManager::ForgetHandles();
    }

    void Capture() {
        loser->now = true;
        world.Step();
    }

    [[nodiscard]] std::string DataFile(const char* name) const {
        return engine::PathJoin(world.DataFolder(), name);
    }

    ShareManager* share = nullptr;
    LoseRun* loser = nullptr;
};

TEST(ShareManagerStart, RemovesWhatAKillLeftOfACaptureBeingWritten) {
    testing_support::TestWorld world;
    // The child of the fork inherits stdio buffers, so pending output is written out beforehand.
    std::fflush(nullptr);
    // Forking gives a process id that was real and is now finished, which a made-up number could
    // not guarantee.
    const pid_t dead = fork();
    if (dead == 0) {
        // _exit leaves without running exit handlers, so the child does not go through the test
        // program's own shutdown.
        _exit(0);
    }
    // Until it is waited for, an ended child remains a zombie whose id still counts as existing.
    waitpid(dead, nullptr, 0);
    // The name carries the writer's process id: the stale file has the dead child's, the live one
    // this process's own. Otherwise the two are alike, so only the id can decide which goes.
    const std::string stale =
        engine::PathJoin(world.DataFolder(), ".screenshot.png.tmp-" + std::to_string(dead) + "-0");
    // A capture still being written by a live copy stays.
    const std::string live = engine::PathJoin(
        world.DataFolder(), ".screenshot.png.tmp-" + std::to_string(getpid()) + "-0");
    WriteText(stale, "half a picture");
    WriteText(live, "half a picture");
    // Adding the component is enough to clean up; no frame is run.
    world->CreateObject("ShareManager").AddComponent<ShareManager>();
    EXPECT_FALSE(engine::FileExists(stale));
    EXPECT_TRUE(engine::FileExists(live));
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};

// A space becomes "+", and other escaped bytes become "%" with two lowercase hex digits, so ": "
// gives "%3a+". Text is escaped byte by byte: the last letter of the UTF-8 example is the two
// bytes C3 A9 and gives "%c3%a9".
const EscapeCase ESCAPES[] = {
    {"Hey Guys! Check out my score: ", "Hey+Guys%21+Check+out+my+score%3a+"},
    {"en", "en"},
    {"AZaz09-._~*()", "AZaz09-._~*()"},
    {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
     "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
    {"a\tb\x7f", "a%09b%7f"},
    {"caf\xC3\xA9", "caf%c3%a9"},
    {"  ", "++"},
    {"", ""},
};

TEST(ShareText, EscapingFollowsTheShareLinkRule) {
    for (const EscapeCase& c : ESCAPES) {
        EXPECT_EQ(engine::PercentEncode(c.text, VelmoroGames::SHARE_TEXT_ESCAPING), c.escaped)
            << c.text;
    }
}

// Every byte value, sixteen to a row, so a change to how any one is written shows.
const char* const EVERY_BYTE_AS_SHARE_TEXT[16] = {
    "%00%01%02%03%04%05%06%07%08%09%0a%0b%0c%0d%0e%0f",
    "%10%11%12%13%14%15%16%17%18%19%1a%1b%1c%1d%1e%1f",
    "+%21%22%23%24%25%26%27()*%2b%2c-.%2f",
    "0123456789%3a%3b%3c%3d%3e%3f",
    "%40ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ%5b%5c%5d%5e_",
    "%60abcdefghijklmno",
    "pqrstuvwxyz%7b%7c%7d~%7f",
    "%80%81%82%83%84%85%86%87%88%89%8a%8b%8c%8d%8e%8f",
    "%90%91%92%93%94%95%96%97%98%99%9a%9b%9c%9d%9e%9f",
    "%a0%a1%a2%a3%a4%a5%a6%a7%a8%a9%aa%ab%ac%ad%ae%af",
    "%b0%b1%b2%b3%b4%b5%b6%b7%b8%b9%ba%bb%bc%bd%be%bf",
    "%c0%c1%c2%c3%c4%c5%c6%c7%c8%c9%ca%cb%cc%cd%ce%cf",
    "%d0%d1%d2%d3%d4%d5%d6%d7%d8%d9%da%db%dc%dd%de%df",
    "%e0%e1%e2%e3%e4%e5%e6%e7%e8%e9%ea%eb%ec%ed%ee%ef",
    "%f0%f1%f2%f3%f4%f5%f6%f7%f8%f9%fa%fb%fc%fd%fe%ff",
};

TEST(ShareText, EveryByteValueIsWrittenAsTheShareLinkRuleSays) {
    for (int row = 0; row < 16; ++row) {
        std::string bytes;
        for (int column = 0; column < 16; ++column) {
            // Row 2, column 0 is byte 32, the space, written "+". From 128 up the cast gives
            // negative values where char is signed, so the encoder has to treat them as unsigned
            // to produce "%80" and beyond. Appending to a std::string also keeps the zero byte of
            // row 0, which would end a C string.
            bytes += static_cast<char>(row * 16 + column);
        }
        EXPECT_EQ(engine::PercentEncode(bytes, VelmoroGames::SHARE_TEXT_ESCAPING),
                  EVERY_BYTE_AS_SHARE_TEXT[row])
            << "bytes from " << row * 16;
    }
}

TEST(ShareLinks, TwitterAndFacebookLinksAreBuiltInOrder) {
    // Made without a world: the link functions need just the fields set here.
    ShareManager share;
    share.twitterAddress = "http://twitter.example/intent/tweet";
    EXPECT_EQ(share.TwitterLink(),
              "http://twitter.example/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+"
              "&amp;lang=en");

    share.facebookFeedAddress = "https://www.facebook.com/dialog/feed?app_id=";
    share.fbAppID = "1234567890123456";
    share.appUrl = "https://store.example/app?id=game";
    // The expected link is split where the optional picture parameter goes: absent while
    // pictureUrl is empty, between head and tail once it is set.
    const std::string head =
        "https://www.facebook.com/dialog/feed?app_id=1234567890123456"
        "&link=https://store.example/app?id=game";
    const std::string tail =
        "&caption=Check out My New Score: &description=Enjoy Fun, free games! Challenge "
        "yourself or share with friends. Fun and easy to use games.";
    EXPECT_EQ(share.FacebookLink(), head + tail);
    share.pictureUrl = "https://pictures.example/a.jpg";
    EXPECT_EQ(share.FacebookLink(), head + "&picture=https://pictures.example/a.jpg" + tail);
}

TEST(ShareLinks, TwitterShareOpensTheLinkAsOneArgument) {
    ShareFixture f;
    TempFolder temp;
    const std::string opener = temp.File("opener");
    WriteText(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/args.txt\"\n");
    // Without the execute permission the script could not be started.
    chmod(opener.c_str(), 0700);
    engine::Links::SetProgram(opener);
    f.share->twitterAddress = "http://twitter.example/intent/tweet";
    f.share->TwitterShare();
    engine::Links::WaitAll();
    // The leading 1 shows that the link arrived whole. It contains "&" and "?", which a shell
    // would have treated as its own syntax.
    EXPECT_EQ(ReadText(temp.File("args.txt")), "1|" + f.share->TwitterLink());
}

TEST(ShareLinks, ALinkLeftEmptyInTheSceneDataIsNotOpened) {
    ShareFixture f;
    TempFolder temp;
    // Nothing exists at this path, so an attempt to open a link could not succeed. The two
    // expected warnings name the empty fields instead.
    engine::Links::SetProgram(temp.File("must-not-run"));
    engine::LogCapture log;
    f.share->TwitterShare();
    f.share->FacebookShare();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("share: warning: no twitterAddress"));
    EXPECT_THAT(log.Lines()[1].Text(), HasSubstr("share: warning: no facebookFeedAddress"));
}

TEST(ShareCapture, TheLostMomentIsWrittenAtTheEndOfItsFrameAndReadBack) {
    ShareFixture f;
    // Frames without a loss take no capture, so the path stays empty until there is a file to
    // name.
    f.Step(2);
    EXPECT_TRUE(f.share->ScreenshotPath().empty());
    f.Capture();
    EXPECT_EQ(f.share->ScreenshotPath(), f.DataFile("screenshot.png"));
    // The picture is there at once; its file is written off the frame.
    const std::shared_ptr<engine::Texture> picture = f.share->LoadedScrenshot();
    // Called after the picture was fetched, which shows that the fetch did not need the file to be
    // finished.
    engine::ScreenCapture::FlushCurrent();
    ASSERT_TRUE(engine::FileExists(f.DataFile("screenshot.png")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 90);
    EXPECT_EQ(picture->height, 160);
    // The sky of the frame: red at the top.
    EXPECT_EQ(picture->pixels[0], 255);
    // Red at 255 with blue at 0 is the top colour; an upside-down picture would start with the
    // blue of the bottom.
    EXPECT_EQ(picture->pixels[2], 0);
    // Each call gives its own picture.
    EXPECT_NE(f.share->LoadedScrenshot().get(), picture.get());

    // A second loss in the run replaces the picture.
    f.hooks.Backend().SetDrawableSize({30, 40});
    // The drawable is now 30 by 40, so a width of 30 can come only from the new capture.
    f.Capture();
    EXPECT_EQ(f.share->LoadedScrenshot()->width, 30);
}

TEST(ShareCapture, NoCaptureInThisRunGivesNoPicture) {
    ShareFixture f;
    // A picture left by an earlier program run is not this run's lost moment.
    WriteText(f.DataFile("screenshot.png"), "old");
    engine::LogCapture log;
    EXPECT_FALSE(f.share->LoadedScrenshot());
    // Having no capture is a normal state: the result is empty and nothing is logged, though an
    // unreadable file of that name exists.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ShareCapture, TheLostMomentIsHandedOverInMemoryAndItsFileReadOnlyOnceAnotherCaptureCame) {
    ShareFixture f;
    f.Capture();
    // The pixels come from memory: a file spoiled since does not matter.
    engine::ScreenCapture::FlushCurrent();
    // Written after the flush, or the capture still being saved could replace the spoiled text.
    WriteText(f.DataFile("screenshot.png"), "not a png");
    {
        const std::shared_ptr<engine::Texture> picture = f.share->LoadedScrenshot();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 90);
        EXPECT_EQ(picture->pixels[0], 255);
    }

    // A capture of another file since: the lost moment is read back from its own file.
    f.world->Service<engine::ScreenCapture>().Request("other.png");
    // The request is served in this frame, after which the picture in memory belongs to other.png
    // and no longer to the lost moment.
    f.Step(1);
    {
        engine::LogCapture log;
        // With memory taken by the other capture, the spoiled file is read, and its text does not
        // decode.
        EXPECT_FALSE(f.share->LoadedScrenshot());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("share: warning: cannot decode"));
    }
    // Removing the file moves the failure one step earlier, from decoding to reading, and that has
    // its own warning.
    std::remove(f.DataFile("screenshot.png").c_str());
    {
        engine::LogCapture log;
        EXPECT_FALSE(f.share->LoadedScrenshot());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("share: warning: cannot read"));
    }
}

TEST(ShareCapture, ACaptureThatFindsNoFrameLeavesNoPictureInMemory) {
    ShareFixture f;
    f.Capture();
    // Confirms that a picture is held first, so its absence at the end is the effect of the failed
    // capture.
    ASSERT_TRUE(f.share->LoadedScrenshot());
    engine::ScreenCapture& capture = f.world->Service<engine::ScreenCapture>();
    // A backend that has drawn nothing, so it has no frame to hand over.
    engine::HeadlessRenderBackend empty;
    capture.Request("screenshot.png");
    {
        engine::LogCapture log;
        // Called directly in place of the end of a frame, to pass the empty backend and not the
        // fixture's.
        capture.WritePending(empty);
    }
    // The old picture is dropped, not kept: returning it would pass off an earlier frame as the
    // requested one.
    EXPECT_FALSE(capture.Latest(f.DataFile("screenshot.png")));
}

TEST(ShareManagerInstance, TheStoreLinkIsCopiedAtCreationAndASecondCopyGoesAtOnce) {
    testing_support::TestWorld world;
    // Between BeginSceneBuild and EndSceneBuild a component does not yet take its values, so
    // appUrl can be filled in after AddComponent and is copied when the build ends.
    world->BeginSceneBuild();
    auto& first = world->CreateObject("ShareManager").AddComponent<ShareManager>();
    first.appUrl = "https://store.example/first";
    world->EndSceneBuild();
    EXPECT_EQ(first.AppUrl(), "https://store.example/first");
    // The field changes but AppUrl() does not, as it returns the copy taken at creation.
    first.appUrl = "https://store.example/changed";
    EXPECT_EQ(first.AppUrl(), "https://store.example/first");

    world->BeginSceneBuild();
    engine::GameObject& newcomer = world->CreateObject("ShareManager");
    newcomer.AddComponent<ShareManager>().appUrl = "https://store.example/second";
    // The Ref turns false when its object is destroyed. The plain reference newcomer would dangle
    // by then and may not be used after EndSceneBuild.
    engine::Ref<engine::GameObject> second(newcomer);
    world->EndSceneBuild();
    EXPECT_FALSE(second);
    // The first manager remains the instance, and the link of the second does not overwrite its
    // own.
    EXPECT_EQ(ShareManager::Instance.Get(), &first);
    EXPECT_EQ(first.AppUrl(), "https://store.example/first");
}

// Stands in for xdg-email: writes its arguments, one per line between brackets.
constexpr const char* FAKE_MAIL = R"(#!/bin/sh
out="${0%/*}/mail-args.txt"
: > "$out"
for arg in "$@"; do printf '[%s]\n' "$arg" >> "$out"; done
)";

TEST(DesktopShare, TheShareSheetMailsThePictureThroughXdgEmail) {
    ShareFixture f;
    TempFolder bin;
    WriteText(bin.File("xdg-email"), FAKE_MAIL);
    chmod(bin.File("xdg-email").c_str(), 0700);
    // The search path holds this one folder, so no installed xdg-email can be found. The script
    // still works because it uses shell built-ins only. Declared after the folder, the old path is
    // put back before the folder is removed.
    ScopedEnv path("PATH", bin.Path().c_str());
    // Holds "&", spaces and "$(...)", which stay plain text only if the address reaches the
    // program without passing through a shell.
    f.share->appUrl = "https://store.example/app?id=game&x=$(touch pwned)";
    f.share->Awake();  // takes the store link, as the component does when the scene sets it

    f.Capture();
    f.share->NativeShare();
    engine::Links::WaitAll();
    // The brackets show where each argument begins and ends, so a body split at its spaces would
    // appear as several lines.
    EXPECT_EQ(ReadText(bin.File("mail-args.txt")),
              "[--subject]\n[Share Via]\n"
              "[--body]\n[Can you beat my score!!! https://store.example/app?id=game&x=$(touch "
              "pwned)]\n"
              "[--attach]\n[" +
                  f.DataFile("screenshot.png") + "]\n");
    EXPECT_FALSE(engine::FileExists(bin.File("pwned")));
}

TEST(DesktopShare, WithoutACaptureTheMailHasNoAttachment) {
    ShareFixture f;
    TempFolder bin;
    WriteText(bin.File("xdg-email"), FAKE_MAIL);
    chmod(bin.File("xdg-email").c_str(), 0700);
    ScopedEnv path("PATH", bin.Path().c_str());
    engine::LogCapture log;
    f.share->NativeShare();
    engine::Links::WaitAll();
    // The store link is empty here, which is why the body ends in a space, and there is no
    // --attach pair.
    EXPECT_EQ(ReadText(bin.File("mail-args.txt")),
              "[--subject]\n[Share Via]\n[--body]\n[Can you beat my score!!! ]\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    // The error comes from adding the empty screenshot path; the mail is sent all the same, with
    // what remains.
    EXPECT_EQ(log.Lines()[0].Text(),
              "share: error: File does not exist at path or permission denied: ");
}

TEST(DesktopShare, AMissingXdgEmailIsOneLogLine) {
    ShareFixture f;
    TempFolder emptyBin;
    // The folder is empty, so the program cannot be found and starting it fails.
    ScopedEnv path("PATH", emptyBin.Path().c_str());
    f.Capture();
    engine::LogCapture log;
    f.share->NativeShare();
    engine::Links::WaitAll();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text(),
                HasSubstr("share: warning: cannot open the mail client to share the picture "
                          "(xdg-email: "));
}

TEST(DesktopShare, AnXdgEmailWithoutAMailClientIsOneLogLineAndItsOwnOutputIsHidden) {
    ShareFixture f;
    TempFolder bin;
    // As the real one does on a machine without a mail client or browser.
    WriteText(bin.File("xdg-email"),
              "#!/bin/sh\necho 'xdg-email: no method available' >&2\necho noise\nexit 3\n");
    // The script has to start properly, so that its exit status 3 is what gets reported and not a
    // failure to run it.
    chmod(bin.File("xdg-email").c_str(), 0700);
    ScopedEnv path("PATH", bin.Path().c_str());
    engine::LogCapture log;
    f.Capture();
    // The child's own stderr would be the test's stderr; it must go to /dev/null instead.
    ::testing::internal::CaptureStderr();
    f.share->NativeShare();
    // The exit status is known only once the child has ended, so both the log line and the
    // captured output are looked at after this wait.
    engine::Links::WaitAll();
    const std::string childOutput = ::testing::internal::GetCapturedStderr();
    // A child inherits the redirected stderr, so the script's message would show up here if its
    // output were not sent elsewhere.
    EXPECT_EQ(childOutput, "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text(),
              "share: warning: cannot share by mail: no mail client was found (xdg-email exited "
              "with status 3)");
}

}  // namespace
