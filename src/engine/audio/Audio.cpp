/*
 * Holds the one shared backend in a function-local static that starts silent on first use and is
 * never left null, so Backend can dereference it unchecked.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {

std::shared_ptr<AudioBackend>& Current() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
    return backend;
}

}  // namespace

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

AudioBackend& Audio::Backend() {
    return *Current();
}

}  // namespace engine
