// The windowed loop's timing, on simulated clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl_gl/FramePacer.h"

namespace {

using engine::FramePacer;

struct Display {
    double refreshRate;  // 0: no vsync
    double workSeconds;  // cost of one frame before the swap
};

// Runs the loop for one simulated second and counts the frames begun.
int FramesInOneSecond(const Display& display, int targetRate) {
    double now = 0.0;
    FramePacer pacer(now);
    int frames = 0;
    while (now < 1.0 - 1e-9) {
        ++frames;
        (void)pacer.BeginFrame(now);
        now += display.workSeconds;
        if (display.refreshRate > 0) {
            // The swap waits for the next refresh.
            const double period = 1.0 / display.refreshRate;
            now = std::ceil(now / period - 1e-9) * period;
        }
        now = std::max(now, pacer.NextStart(now, targetRate));
    }
    return frames;
}

TEST(FramePacer, HoldsTheTargetRateWhateverTheDisplay) {
    const struct {
        Display display;
        int expected;
    } cases[] = {
        {{144.0, 0.002}, 60},                      // a fast display with vsync still gets 60 steps
        {{60.0, 0.004}, 60},  {{0.0, 0.001}, 60},  // no vsync: the loop sleeps
        {{0.0, 0.025}, 40},   // a slow machine runs slower rather than skipping
        {{30.0, 0.004}, 30},  // a slow display limits it too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramesInOneSecond(c.display, 60), c.expected)
            << c.display.refreshRate << " Hz, " << c.display.workSeconds << " s of work";
    }
}

TEST(FramePacer, StepsByTheRealTimeBetweenFramesClampedAfterAStall) {
    FramePacer pacer(10.0);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(10.016), 0.016f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(10.050), 0.034f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(12.0), static_cast<float>(FramePacer::MAX_STEP));
    EXPECT_FLOAT_EQ(pacer.BeginFrame(11.0), 0.0f);  // a clock that stepped back
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnceWithoutRushingToCatchUp) {
    FramePacer pacer(0.0);
    EXPECT_NEAR(pacer.NextStart(0.005, 50), 0.02, 1e-12);
    // Half a period late: at once, and the schedule keeps its beat.
    EXPECT_NEAR(pacer.NextStart(0.05, 50), 0.04, 1e-12);
    EXPECT_NEAR(pacer.NextStart(0.055, 50), 0.06, 1e-12);
    // Far behind (a stall): the schedule starts again from now.
    EXPECT_NEAR(pacer.NextStart(1.0, 50), 1.0, 1e-12);
    EXPECT_NEAR(pacer.NextStart(1.005, 50), 1.02, 1e-12);
    // No target: never wait.
    EXPECT_NEAR(pacer.NextStart(1.006, 0), 1.006, 1e-12);
}

TEST(FramePacer, AfterAPauseTheFirstStepIsOnePeriodNotTheTimeAway) {
    FramePacer pacer(0.0);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(1.0 / 60.0), 1.0f / 60.0f);
    (void)pacer.NextStart(1.0 / 60.0, 60);
    // Six seconds held, then the game goes on.
    pacer.Restart(6.0, 60);
    EXPECT_NEAR(pacer.BeginFrame(6.0), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(pacer.NextStart(6.001, 60), 6.0 + 1.0 / 60.0, 1e-9);
}

}  // namespace
