// The browser build's render scale, on a simulated page whose frame rate depends on the scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/backends/web/RenderScale.h"

namespace {

using engine::RenderScale;

struct Change {
    double time;
    double scale;
};

struct Page {
    // Frames a second the page draws at a render scale.
    std::function<double(double)> rateAt;
    // A hold (hidden page) from..to, in seconds; none when equal.
    double heldFrom = 0.0;
    double heldTo = 0.0;
    // Until then the frames run at 20 a second (the game makes what it needs on first use).
    double slowUntil = 0.0;
};

// Runs the page's loop for `seconds`, one turn per frame, and lists the scale's changes.
std::vector<Change> PlayPage(double deviceRatio, const Page& page, double seconds) {
    RenderScale scale(deviceRatio);
    std::vector<Change> changes;
    double now = 0.0;
    uint64_t frames = 0;
    while (now < seconds) {
        const bool held = now >= page.heldFrom && now < page.heldTo;
        if (held) {
            now += 1.0 / 60.0;
        } else {
            now += now < page.slowUntil ? 1.0 / 20.0 : 1.0 / page.rateAt(scale.Scale());
            ++frames;
        }
        if (scale.Observe(now, frames, held)) {
            changes.push_back({now, scale.Scale()});
        }
    }
    return changes;
}

// SwiftShader on two cores at a phone's size: 28 fps at ratio 3, 55 at 2, 60 at 1.5 and 1.
double SoftwarePhone(double scale) {
    return scale > 2.5 ? 28.0 : scale > 1.75 ? 55.0 : 60.0;
}

TEST(RenderScale, StepsDownOnlyAsFarAsTheFrameRateNeedsAndStaysThere) {
    const struct {
        const char* name;
        double deviceRatio;
        std::function<double(double)> rateAt;
        std::vector<double> scales;
    } cases[] = {
        {"a GPU that keeps up stays sharp", 3.0, [](double) { return 60.0; }, {}},
        {"software WebGL settles at 1.5", 3.0, SoftwarePhone, {2.0, 1.5}},
        {"too slow at any scale stops at 1", 3.0, [](double) { return 20.0; }, {2.0, 1.5, 1.0}},
        {"an odd ratio steps to the usual ones",
         2.625,
         [](double) { return 20.0; },
         {2.0, 1.5, 1.0}},
        {"a ratio of 1 has nowhere to go", 1.0, [](double) { return 20.0; }, {}},
        {"nor a ratio under 1", 0.75, [](double) { return 20.0; }, {}},
    };
    for (const auto& c : cases) {
        Page page;
        page.rateAt = c.rateAt;
        const std::vector<Change> changes = PlayPage(c.deviceRatio, page, 60.0);
        std::vector<double> scales;
        for (const Change& change : changes) {
            scales.push_back(change.scale);
        }
        EXPECT_EQ(scales, c.scales) << c.name;
    }
}

TEST(RenderScale, ASlowPageSettlesWithinAFewSeconds) {
    Page page;
    page.rateAt = SoftwarePhone;
    const std::vector<Change> changes = PlayPage(3.0, page, 60.0);
    ASSERT_FALSE(changes.empty());
    // The first second is not judged; then a second at each scale, and a moment to settle.
    EXPECT_GT(changes.front().time, 2.0);
    EXPECT_LT(changes.back().time, 4.0);
}

TEST(RenderScale, NeitherTheFirstFramesNorAHoldLowerIt) {
    const struct {
        const char* name;
        Page page;
    } cases[] = {
        {"slow first frames", {[](double) { return 60.0; }, 0.0, 0.0, 0.9}},
        {"a page hidden for five seconds", {[](double) { return 60.0; }, 10.0, 15.0}},
        {"hidden from the start", {[](double) { return 60.0; }, 0.0, 3.0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PlayPage(3.0, c.page, 30.0).empty()) << c.name;
    }
}

TEST(RenderScale, StepsAreTheUsualRatiosBelow) {
    const struct {
        double scale;
        double lower;
    } cases[] = {{3.0, 2.0}, {2.625, 2.0}, {2.0, 1.5}, {1.75, 1.5},
                 {1.5, 1.0}, {1.25, 1.0},  {1.0, 1.0}, {0.75, 0.75}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(engine::LowerRenderScale(c.scale), c.lower) << c.scale;
    }
}

}  // namespace
