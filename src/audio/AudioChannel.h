#pragma once
// AudioChannel: the audio source that sits on a scene object, for the SoundManager to find on
// its own object.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class AudioChannel : public engine::ComponentT<AudioChannel> {
public:
    engine::AudioSource source;
};

}  // namespace game
