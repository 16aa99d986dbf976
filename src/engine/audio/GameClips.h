#pragma once
// The game's sounds, synthesized at start-up: one clip per named sound, plus the looping
// background tune. Short, soft-edged and bright, in the manner of a casual mobile game; every
// clip peaks well below full scale so several can overlap without clipping.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/LoopTune.h"

namespace engine {

struct GameClips {
    std::shared_ptr<const AudioClip> background;  // looping music, a few bars in C major
    std::shared_ptr<const AudioClip> button;      // screen button click
    std::shared_ptr<const AudioClip> coin;        // coin picked up or counted
    std::shared_ptr<const AudioClip> item;        // magnet, mystery box or heart picked up
    std::shared_ptr<const AudioClip> scored;      // ordinary scoring landing, heard every hop
    std::shared_ptr<const AudioClip> bonusScore;  // bonus-score pickup
    std::shared_ptr<const AudioClip> fall;        // missing a stair and falling
    std::shared_ptr<const AudioClip> obstacle;    // hitting an obstacle
    std::shared_ptr<const AudioClip> rewarded;    // a coin reward finished counting
    std::shared_ptr<const AudioClip> unlock;      // character unlocked
    std::shared_ptr<const AudioClip> tick;        // carousel snap

    // Every clip above, music first.
    [[nodiscard]] std::vector<std::shared_ptr<const AudioClip>> All() const;
};

// Each clip is named after its member ("bonusScore", ...).
[[nodiscard]] GameClips MakeGameClips();
// The notes of the background loop.
[[nodiscard]] TuneDesc GameMusicTune();

}  // namespace engine
