#pragma once
// Time of the current World, readable from anywhere on the main thread.
//
// Game time advances by the frame's step unless time is paused (the window is minimized, the
// app is in the background); real time always advances. The target frame rate is a request to
// the main loop, which never runs frames faster than it.
#include <cstdint>

namespace engine {

struct FrameClock {
    double gameTime = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0f;
    float realDeltaTime = 0.0f;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool paused = false;
};

class Time {
public:
    [[nodiscard]] static float GameTime();
    [[nodiscard]] static double GameTimeExact();
    [[nodiscard]] static float RealTime();
    [[nodiscard]] static double RealTimeExact();
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float RealDeltaTime();
    [[nodiscard]] static uint64_t FrameCount();
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] static bool IsPaused();
    static void SetPaused(bool paused);
};

}  // namespace engine
