/*
 * Static accessors to the current World's FrameClock, looked up anew on each call, so game code
 * run by a World's Step sees that World's time.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
FrameClock& Clock() {
    return World::Current().Clock();
}
}  // namespace

float Time::GameTime() {
    return static_cast<float>(Clock().gameTime);
}
double Time::GameTimeExact() {
    return Clock().gameTime;
}
float Time::RealTime() {
    return static_cast<float>(Clock().realTime);
}
double Time::RealTimeExact() {
    return Clock().realTime;
}
float Time::DeltaTime() {
    return Clock().deltaTime;
}
float Time::RealDeltaTime() {
    return Clock().realDeltaTime;
}
uint64_t Time::FrameCount() {
    return Clock().frameCount;
}
int Time::TargetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Clock().targetFrameRate = framesPerSecond;
}
bool Time::IsPaused() {
    return Clock().paused;
}
// The current frame's DeltaTime stays as it is; Step reads the flag when the next frame starts.
void Time::SetPaused(bool paused) {
    Clock().paused = paused;
}

}  // namespace engine
