#include "engine/platform/StopSignal.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace engine {
namespace {

struct SignalCase {
    const char* what;
    int signal;
    // What the game was started with for that signal.
    void (*startedWith)(int);
    // The signal StopSignalReceived reports afterwards (0: none; the game goes on).
    int noted;
};

const SignalCase CASES[] = {
    {"SIGTERM", SIGTERM, SIG_DFL, SIGTERM},
    {"SIGINT", SIGINT, SIG_DFL, SIGINT},
    {"SIGHUP, a closed terminal", SIGHUP, SIG_DFL, SIGHUP},
    {"SIGHUP under nohup", SIGHUP, SIG_IGN, 0},
    {"SIGPIPE, a reader gone", SIGPIPE, SIG_DFL, 0},
};

TEST(StopSignal, EachSignalIsNotedOrIgnoredAndNoneEndsTheProgram) {
    for (const SignalCase& c : CASES) {
        SCOPED_TRACE(c.what);
        // 100 + the noted signal when the child lived through it; 128 + signal when it died.
        const int status = testing::RunInChild([&c] {
            signal(c.signal, c.startedWith);
            InstallStopSignals();
            raise(c.signal);
            return 100 + StopSignalReceived();
        });
        EXPECT_EQ(status, 100 + c.noted);
    }
}

TEST(StopSignal, ASignalHeldBackBeforeTheHandlersIsTakenWhenTheyAreInstalled) {
    const int status = testing::RunInChild([] {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);
        InstallStopSignals();
        return 100 + StopSignalReceived();
    });
    EXPECT_EQ(status, 100 + SIGTERM);
}

}  // namespace
}  // namespace engine
