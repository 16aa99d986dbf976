/*
 * Measures the time step between frames and schedules when the next should start.
 */
#include "engine/backends/sdl_gl/FramePacer.h"

#include <algorithm>

namespace engine {

float FramePacer::BeginFrame(double now) {
    // A clock that went back gives 0, and a long stall at most MAX_STEP.
    const double step = std::clamp(now - lastStart, 0.0, MAX_STEP);
    lastStart = now;
    return static_cast<float>(step);
}

void FramePacer::Restart(double now, int targetFrameRate) {
    const double period = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
    // Set one period back, so a BeginFrame at this same time yields a normal step: 0.02 s at 50
    // frames per second.
    lastStart = now - period;
    scheduled = now;
}

double FramePacer::NextStart(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        scheduled = now;
        return now;
    }
    const double period = 1.0 / targetFrameRate;
    // Counts from the schedule, not from now, so small delays do not add up.
    scheduled += period;
    // More than a period late, the schedule restarts at now instead of rushing frames to catch up.
    if (scheduled < now - period) {
        scheduled = now;
    }
    return scheduled;
}

}  // namespace engine
