#pragma once
// RenderScale: how many canvas pixels the browser build draws per CSS pixel.
//
// A phone's screen may have three device pixels per CSS pixel, and drawing all of them is what a
// slow GPU (or the browser's software WebGL) cannot do sixty times a second. The scale starts at
// the device's pixel ratio, sharp where the GPU keeps up, and when the paced frame rate stays
// under the target for a whole second it steps down (2, then 1.5, then 1; never below 1, never
// below what it is). It never steps back up: a lower scale is faster, so going back up would only
// fall again, and the picture would flicker between two sharpnesses. The first second is not
// judged (the first frames make what the game needs), nor is a held run, nor the moment after a
// step (the canvas is resized and its first frame is slow).
#include <cstdint>

namespace engine {

class RenderScale {
public:
    struct Settings {
        double targetRate = 57.0;
        double windowSeconds = 1.0;
        double warmUpSeconds = 1.0;
        double settleSeconds = 0.25;
    };

    RenderScale(double deviceRatio, Settings settings);
    explicit RenderScale(double deviceRatio) : RenderScale(deviceRatio, Settings{}) {}

    // One turn of the page's loop at `now` (seconds), with the world's frame count after it and
    // whether the run is held (hidden or paused). True when the scale has just stepped down.
    bool Observe(double now, uint64_t frameCount, bool held);
    [[nodiscard]] double Scale() const { return scale; }

private:
    void StartWindow(double at, uint64_t frameCount);

    Settings settings;
    double scale;
    bool started = false;
    double windowStart = 0.0;
    uint64_t windowFrames = 0;
    // Frames and time before this are not judged.
    double judgeFrom = 0.0;
};

// The next scale below `scale` (2, 1.5, 1), or `scale` itself when it is 1 or less.
[[nodiscard]] double LowerRenderScale(double scale);

}  // namespace engine
