/*
 * Measures the frame rate over a window of time and lowers the drawing scale one step when the
 * rate misses the target. Observe is fed once per turn; StartWindow sets where the next
 * measurement begins, and may put it in the future to skip slow frames.
 */
#include "engine/backends/web/RenderScale.h"

#include <algorithm>
#include <array>

namespace engine {

// 3 gives 2, 2 gives 1.5, 1.25 gives 1, and 1 gives itself back, which Observe reads as no step
// left.
double LowerRenderScale(double scale) {
    static constexpr std::array<double, 3> STEPS = {2.0, 1.5, 1.0};
    for (const double step : STEPS) {
        if (step < scale) {
            return step;
        }
    }
    return scale;
}

RenderScale::RenderScale(double deviceRatio, Settings settings)
    : settings(settings), scale(deviceRatio > 0.0 ? deviceRatio : 1.0) {}

void RenderScale::StartWindow(double at, uint64_t frameCount) {
    // The later time wins, so a short settling wait cannot cut the warm-up short.
    judgeFrom = std::max(judgeFrom, at);
    windowStart = judgeFrom;
    windowFrames = frameCount;
}

bool RenderScale::Observe(double now, uint64_t frameCount, bool held) {
    if (!started) {
        started = true;
        StartWindow(now + settings.warmUpSeconds, frameCount);
        return false;
    }
    if (held) {
        // A held run makes no frames, and the first of them after it is slow: neither says
        // anything of the speed.
        StartWindow(now + settings.settleSeconds, frameCount);
        return false;
    }
    if (now < judgeFrom) {
        // The window start moves along while waiting, so frames drawn before judging begins are
        // not counted.
        windowStart = now;
        windowFrames = frameCount;
        return false;
    }
    const double elapsed = now - windowStart;
    if (elapsed < settings.windowSeconds) {
        return false;
    }
    // 55 frames in 1.0 s are a rate of 55, under the default 57, so the scale steps down.
    const double rate = static_cast<double>(frameCount - windowFrames) / elapsed;
    StartWindow(now, frameCount);
    const double lower = LowerRenderScale(scale);
    if (rate >= settings.targetRate || lower >= scale) {
        return false;
    }
    scale = lower;
    StartWindow(now + settings.settleSeconds, frameCount);
    return true;
}

}  // namespace engine
