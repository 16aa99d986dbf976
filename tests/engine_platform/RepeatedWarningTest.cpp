/*
 * Drives a RepeatedWarning against a fake clock and reads what reaches the log through a
 * LogCapture. SetUp fixes the time and TearDown gives the clock back, so within a test time moves
 * only by AdvanceFake. Fail repeats one and the same warning.
 */
#include "engine/platform/RepeatedWarning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

using ::testing::EndsWith;

class RepeatedWarningTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetFake(TicksFromCivil({2027, 1, 4, 12, 0, 0}), 0); }
    void TearDown() override { Clock::ClearFake(); }

    void Fail() { warning.Log(LogLevel::Warning, "prefs", "could not save"); }

    RepeatedWarning warning;
    LogCapture log;
};

TEST_F(RepeatedWarningTest, TheFirstIsLoggedThenOneAMinuteCountingTheRest) {
    for (int i = 0; i < 20; ++i) {
        Fail();
        Clock::AdvanceFake(3 * TICKS_PER_SECOND - 1);
    }
    // 20 attempts in 60 s less 20 ticks: the first one only.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text(), "prefs: warning: could not save");
    // This brings the clock to exactly 60 s after the first line, which is already late enough. Of
    // the 20 attempts one was logged, leaving 19 to count.
    Clock::AdvanceFake(20);
    Fail();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[1].message, EndsWith("(19 more like it since the last such line)"));
    Fail();
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RepeatedWarningTest, OnceClearedTheNextIsLoggedAtOnce) {
    Fail();
    warning.Clear();
    Fail();
    ASSERT_EQ(log.Lines().size(), 2u);
    // Nothing was held back, so no count follows the text.
    EXPECT_EQ(log.Lines()[1].message, "could not save");
}

TEST_F(RepeatedWarningTest, AClockSetBackDoesNotSilenceIt) {
    Fail();
    Clock::AdvanceFake(-3600 * TICKS_PER_SECOND);
    Fail();
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
