#pragma once
// FramePacer: the timing of the windowed loop, apart from any clock so it can be checked.
//
// Each frame advances the world by the real time since the previous frame, at most MAX_STEP
// (a stall, a debugger, a dragged window must not throw the hop across the screen). A frame
// never starts before its turn at the target rate: on a 144 Hz display with vsync, frames
// still wait, so the game sees 60 steps a second. A frame that ran late starts the next one at
// once; one that ran more than a whole period late starts the schedule afresh instead of
// rushing frames to catch up.
namespace engine {

class FramePacer {
public:
    static constexpr double MAX_STEP = 1.0 / 3.0;

    explicit FramePacer(double now) : lastStart(now), scheduled(now) {}

    // After the loop stood still (a pause): the next frame starts now and steps by one
    // period of the target rate, as if no time had passed in between.
    void Restart(double now, int targetFrameRate);
    // At the start of a frame: the step, in seconds, to advance the world by.
    [[nodiscard]] float BeginFrame(double now);
    // At the end of a frame: the time at which the next one may start (no later than `now`
    // means at once). A target rate of 0 or less means no limit.
    [[nodiscard]] double NextStart(double now, int targetFrameRate);

private:
    double lastStart;
    double scheduled;
};

}  // namespace engine
