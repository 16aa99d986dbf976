/*
 * Checks the text a log line turns into, the line that reaches stderr while nothing captures, and
 * how a live LogCapture records lines in place of stderr, with the innermost one taking them.
 */
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
