#include "engine/platform/Links.h"

#include <signal.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;

// Stands in for xdg-open: writes how many arguments it got and each one between brackets.
constexpr const char* RECORDER = R"(#!/bin/sh
out="$(dirname "$0")/args.txt"
printf '%s\n' "$#" > "$out"
for arg in "$@"; do printf '[%s]\n' "$arg" >> "$out"; done
)";

class LinksTest : public ::testing::Test {
protected:
    void TearDown() override {
        Links::WaitAll();
        Links::SetProgram("xdg-open");
    }

    std::string InstallScript(const std::string& body) {
        const std::string path = temp.File("opener");
        WriteText(path, body);
        chmod(path.c_str(), 0700);
        Links::SetProgram(path);
        return path;
    }

    TempFolder temp;
};

TEST_F(LinksTest, HostileLinksArriveAsOneArgumentAndRunNothing) {
    InstallScript(RECORDER);
    const std::string pwned = temp.File("pwned");
    const std::string links[] = {
        "http://x/?a=1;touch " + pwned + "&b=$(touch " + pwned + ")",
        "https://example.com/a b`touch " + pwned + "`'\"|> " + pwned,
        "--help",
    };
    for (const std::string& link : links) {
        ASSERT_TRUE(OpenLink(link));
        Links::WaitAll();
        EXPECT_EQ(ReadText(temp.File("args.txt")), "1\n[" + link + "]\n");
    }
    EXPECT_FALSE(FileExists(pwned));
}

TEST_F(LinksTest, AMissingHandlerIsReportedInOneLine) {
    Links::SetProgram(temp.File("no-such-opener"));
    LogCapture log;
    EXPECT_FALSE(OpenLink("https://example.com/"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text(),
                HasSubstr("links: warning: cannot open https://example.com/ ("));
}

TEST_F(LinksTest, AHandlerThatFailsIsReportedWhenCollected) {
    InstallScript("#!/bin/sh\nexit 3\n");
    LogCapture log;
    ASSERT_TRUE(OpenLink("https://example.com/store"));
    Links::WaitAll();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "the link handler exited with status 3 for https://example.com/store");
}

TEST_F(LinksTest, OpeningDoesNotWaitForTheHandler) {
    // The handler blocks until the test lets it go; OpenLink returning proves it did not wait.
    const std::string gate = temp.File("gate");
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    InstallScript("#!/bin/sh\nread line < \"" + gate + "\"\n");
    ASSERT_TRUE(OpenLink("https://example.com/"));
    Links::ReapFinished();
    WriteText(gate, "go\n");
    Links::WaitAll();
}

TEST_F(LinksTest, AFinishedProgramIsCollectedWithoutAnyoneAsking) {
    // A mail client that ends at once, telling its process id first.
    const std::string program = temp.File("mailer");
    WriteText(program,
              "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid.tmp\"\n"
              "mv \"$(dirname \"$0\")/pid.tmp\" \"$(dirname \"$0\")/pid\"\n");
    chmod(program.c_str(), 0700);
    ASSERT_TRUE(Links::StartProgram({program}, "the test mail"));
    for (int i = 0; i < 1000 && !FileExists(temp.File("pid")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const pid_t pid = std::stoi(ReadText(temp.File("pid")));
    // A finished child nobody waited for stays a zombie, which still answers kill(pid, 0).
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(gone) << "process " << pid << " was left unreaped";
}

TEST_F(LinksTest, AProgramGetsEachArgumentAsGivenAndAFailureNamesIt) {
    const std::string program = temp.File("mailer");
    WriteText(program, std::string(RECORDER) + "exit 4\n");
    chmod(program.c_str(), 0700);
    LogCapture log;
    ASSERT_TRUE(
        Links::StartProgram({program, "--subject", "a b; $(x)", "", "--attach"}, "the test mail"));
    Links::WaitAll();
    EXPECT_EQ(ReadText(temp.File("args.txt")), "4\n[--subject]\n[a b; $(x)]\n[]\n[--attach]\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, program + " exited with status 4 for the test mail");

    log.Clear();
    EXPECT_FALSE(Links::StartProgram({}, "nothing"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(EscapeURL, KeepsUnreservedCharactersAndPercentEncodesTheRest) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"I scored 42!", "I%20scored%2042%21"},
        {"a&b=c?d/e#f", "a%26b%3Dc%3Fd%2Fe%23f"},
        {"100% + more", "100%25%20%2B%20more"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeURL(c.text), c.escaped) << c.text;
    }
}

// Every byte value, sixteen to a row, so a change to how any one is written shows.
const char* const EVERY_BYTE_AS_URL[16] = {
    "%00%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F",
    "%10%11%12%13%14%15%16%17%18%19%1A%1B%1C%1D%1E%1F",
    "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C-.%2F",
    "0123456789%3A%3B%3C%3D%3E%3F",
    "%40ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ%5B%5C%5D%5E_",
    "%60abcdefghijklmno",
    "pqrstuvwxyz%7B%7C%7D~%7F",
    "%80%81%82%83%84%85%86%87%88%89%8A%8B%8C%8D%8E%8F",
    "%90%91%92%93%94%95%96%97%98%99%9A%9B%9C%9D%9E%9F",
    "%A0%A1%A2%A3%A4%A5%A6%A7%A8%A9%AA%AB%AC%AD%AE%AF",
    "%B0%B1%B2%B3%B4%B5%B6%B7%B8%B9%BA%BB%BC%BD%BE%BF",
    "%C0%C1%C2%C3%C4%C5%C6%C7%C8%C9%CA%CB%CC%CD%CE%CF",
    "%D0%D1%D2%D3%D4%D5%D6%D7%D8%D9%DA%DB%DC%DD%DE%DF",
    "%E0%E1%E2%E3%E4%E5%E6%E7%E8%E9%EA%EB%EC%ED%EE%EF",
    "%F0%F1%F2%F3%F4%F5%F6%F7%F8%F9%FA%FB%FC%FD%FE%FF",
};

TEST(EscapeURL, EveryByteValueIsWrittenAsTheRuleSays) {
    for (int row = 0; row < 16; ++row) {
        std::string bytes;
        for (int column = 0; column < 16; ++column) {
            bytes += static_cast<char>(row * 16 + column);
        }
        EXPECT_EQ(EscapeURL(bytes), EVERY_BYTE_AS_URL[row]) << "bytes from " << row * 16;
    }
}

}  // namespace
}  // namespace engine
