/*
 * Starts programs and links as child processes and checks that their arguments arrive untouched,
 * that the caller does not wait, and that failures reach the log. A small shell script takes the
 * place of the desktop's opener and leaves what it saw in the test's folder. Because a start
 * returns before the script ends, Links::WaitAll has to run before a test reads the recorded
 * arguments or an exit-status warning. The fixture resets the chosen opener after a test, since
 * that setting outlives it.
 */
#include "engine/platform/Links.h"

#include <signal.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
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
    // Waits for children first, while temp and the script inside it still exist.
    void TearDown() override {
        Links::WaitAll();
        Links::SetProgram("xdg-open");
    }

    // The script finds its folder through $0, so its output lands beside it in temp. It is
    // executed directly, hence the owner's execute bit.
    std::string InstallScript(const std::string& body) {
        const std::string path = temp.File("opener");
        WriteText(path, body);
        chmod(path.c_str(), 0700);
        Links::SetProgram(path);
        return path;
    }

    TempFolder temp;
};

// A shell would split the first link at ";" and run the touch commands; passed as one argument,
// "--help" must give exactly "1\n[--help]\n". The recorder truncates args.txt at its start, so a
// round sees only its own link.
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

// OpenLink still succeeds here because the script did start; status 3 is known only once WaitAll
// collects it.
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
    // Opening a pipe to read blocks until a writer opens it, and the only writer comes after
    // OpenLink. ReapFinished thus runs while the handler is still alive.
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
    // The script writes pid.tmp and renames it, so once "pid" exists it holds the whole number.
    // The wait ends after about 10 s.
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
    // The count of 4 leaves out the program itself but includes the empty argument, which must not
    // vanish.
    EXPECT_EQ(ReadText(temp.File("args.txt")), "4\n[--subject]\n[a b; $(x)]\n[]\n[--attach]\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, program + " exited with status 4 for the test mail");

    log.Clear();
    EXPECT_FALSE(Links::StartProgram({}, "nothing"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
