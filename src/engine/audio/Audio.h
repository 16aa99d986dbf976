#pragma once
// The audio backend in use, shared by every AudioSource. Until the app sets one, a silent
// backend stands in, so sound calls never need a check.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    Audio() = delete;

    // nullptr puts the silent backend back. The previous backend is released, and closes
    // itself if nobody else holds it.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    [[nodiscard]] static AudioBackend& Backend();
};

}  // namespace engine
