/*
 * Kills a process that saves without pause and checks that the prefs file left behind is one
 * complete save. A forked child loops in SaveForever and signals its first save through a pipe;
 * the parent then kills it, reopens the folder and compares three values that all derive from one
 * counter.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Each counter value comes with its own padding, so a file mixing two saves is caught.
std::string PaddingFor(int counter) {
    // Counter 1000 gives 2003 times 'm': 1000 % 997 is 3 and 1000 % 26 is 12.
    return std::string(2000 + counter % 997, static_cast<char>('a' + counter % 26));
}

[[noreturn]] void SaveForever(const std::string& folder, int readyPipe) {
    const auto storeOpened = PrefsStore::Open(folder);
    PrefsStore& store = *storeOpened;
    int counter = store.GetInt("counter");
    bool told = false;
    for (;;) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("padding", PaddingFor(counter));
        store.SetFloat("half", static_cast<float>(counter) * 0.5f);
        if (store.Save() && !told) {
            const char byte = 1;
            told = write(readyPipe, &byte, 1) == 1;
        }
    }
}

TEST(PrefsKillStress, AFileSavedUnderRandomKillsAlwaysHoldsOneWholeSave) {
    testing_support::TempFolder temp;
    std::mt19937 timing(20261223u);
    int lastCounter = 0;
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForever(temp.Path(), ready[1]);
        }
        // With the parent's write end closed, a child that dies before its first save makes the
        // read return 0 instead of blocking.
        close(ready[1]);
        // Kill at a random moment after the child's first complete save of this round.
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(timing() % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        LogCapture log;
        const auto storeOpened = PrefsStore::Open(temp.Path());
        PrefsStore& store = *storeOpened;
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].Text();
        const int counter = store.GetInt("counter");
        // Strictly greater, because the child resumes from the stored counter and had finished at
        // least one save before the kill.
        ASSERT_GT(counter, lastCounter) << "round " << round;
        ASSERT_EQ(store.GetString("padding"), PaddingFor(counter));
        ASSERT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);
        lastCounter = counter;
    }
}

}  // namespace
}  // namespace engine
