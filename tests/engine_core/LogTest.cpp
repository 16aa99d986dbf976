#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(Log, LinesLeadWithTheTagAndNameTheLevelOfProblems) {
    EXPECT_EQ((LogLine{LogLevel::Info, "audio", "using the dummy driver"}).Text(),
              "audio: using the dummy driver");
    EXPECT_EQ((LogLine{LogLevel::Warning, "prefs", "disk full"}).Text(),
              "prefs: warning: disk full");
    EXPECT_EQ((LogLine{LogLevel::Error, "share", "no bridge"}).Text(), "share: error: no bridge");
}

TEST(Log, PrintsOneLineToStderrWhenNothingCaptures) {
    ::testing::internal::CaptureStderr();
    LogWarning("prefs", "could not save");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "prefs: warning: could not save\n");
}

TEST(Log, CaptureRecordsInsteadOfPrintingAndNestedCapturesTakeTurns) {
    ::testing::internal::CaptureStderr();
    LogCapture outer;
    LogInfo("a", "one");
    {
        LogCapture inner;
        LogError("b", "two");
        LogWarning("c", "three");
        ASSERT_EQ(inner.Lines().size(), 2u);
        EXPECT_EQ(inner.Lines()[0].Text(), "b: error: two");
        // Asking for one level leaves out the error, so the warning moves from index 1 to index 0.
        ASSERT_EQ(inner.Lines(LogLevel::Warning).size(), 1u);
        EXPECT_EQ(inner.Lines(LogLevel::Warning)[0].tag, "c");
    }
    // The inner capture has ended, so the outer one records again. It holds "one" and "four" and
    // saw nothing of the lines between.
    LogInfo("a", "four");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[1].message, "four");
}

// Worker threads log while the test reads its capture, as a test of a loader thread does. Run
// under the sanitizers, a read or a clear that skips the writers' lock shows as a data race or a
// use of freed memory (the lines move when the list grows); a torn copy shows as lines out of
// their writer's order.
TEST(Log, ACaptureCanBeReadAndClearedWhileOtherThreadsWrite) {
    constexpr int WRITERS = 4;
    constexpr int EACH = 4000;
    for (const bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "reading and clearing" : "reading");
        LogCapture capture;
        std::latch go(WRITERS + 1);
        std::atomic<int> running = WRITERS;
        std::vector<std::thread> writers;
        for (int w = 0; w < WRITERS; ++w) {
            writers.emplace_back([w, &go, &running] {
                const std::string tag = "w" + std::to_string(w);
                go.arrive_and_wait();
                for (int i = 0; i < EACH; ++i) {
                    LogWarning(tag, std::to_string(i));
                }
                --running;
            });
        }
        go.arrive_and_wait();
        int reads = 0;
        bool inOrder = true;
        while (running > 0 && inOrder) {
            // Each writer's lines are whole and in the order it wrote them.
            std::map<std::string, int> last;
            for (const LogLine& line : capture.Lines()) {
                const auto [at, fresh] = last.try_emplace(line.tag, -1);
                const int number = std::stoi(line.message);
                inOrder = inOrder && line.level == LogLevel::Warning && number > at->second;
                at->second = number;
            }
            inOrder = inOrder && capture.Lines(LogLevel::Info).empty();
            if (clearing && ++reads % 4 == 0) {
                capture.Clear();
            }
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        EXPECT_TRUE(inOrder);
        if (!clearing) {
            EXPECT_EQ(capture.Lines().size(), std::size_t(WRITERS * EACH));
        }
        capture.Clear();
        LogInfo("after", "done");
        ASSERT_EQ(capture.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace engine
