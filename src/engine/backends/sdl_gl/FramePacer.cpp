#include "engine/backends/sdl_gl/FramePacer.h"

#include <algorithm>

namespace engine {

float FramePacer::BeginFrame(double now) {
    const double step = std::clamp(now - lastStart, 0.0, MAX_STEP);
    lastStart = now;
    return static_cast<float>(step);
}

double FramePacer::NextStart(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        scheduled = now;
        return now;
    }
    const double period = 1.0 / targetFrameRate;
    scheduled += period;
    if (scheduled < now - period) {
        scheduled = now;
    }
    return scheduled;
}

}  // namespace engine
