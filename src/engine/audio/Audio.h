#pragma once
// The audio backend of a World, a service every AudioSource of that World plays through. Until
// one is set, a silent backend stands in, so sound calls never need a check:
//
//   world.Service<Audio>().SetBackend(std::make_shared<SdlMixerAudioBackend>());
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class Audio {
public:
    // nullptr puts the silent backend back. The previous backend is released, and closes
    // itself if nobody else holds it.
    void SetBackend(std::shared_ptr<AudioBackend> newBackend) {
        backend = newBackend ? std::move(newBackend) : std::make_shared<NullAudioBackend>();
    }
    [[nodiscard]] AudioBackend& Backend() { return *backend; }

private:
    std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
};

}  // namespace engine
