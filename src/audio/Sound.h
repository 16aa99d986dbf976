#pragma once
// Sound: one named sound of the SoundManager: its clip and how many of its plays hold an
// overlap slot right now. The counter lives in the record, so the overlap limit is per named
// sound and shared by every caller.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {
class FieldVisitor;
}

namespace game {

struct Sound {
    std::shared_ptr<const engine::AudioClip> clip;
    // Plays of this record holding a slot; expected to start at 0.
    int simultaneousPlayCount = 0;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace game
