#pragma once
// The game's sounds, synthesized at start-up: one clip per named sound, plus the looping
// background tune. Short, soft-edged and bright, in the manner of a casual mobile game; every
// clip peaks well below full scale so several can overlap without clipping.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/LoopTune.h"

namespace game {

struct GameClips {
    std::shared_ptr<const engine::AudioClip> background;  // looping music, a few bars in C major
    std::shared_ptr<const engine::AudioClip> button;      // screen button click
    std::shared_ptr<const engine::AudioClip> coin;        // coin picked up or counted
    std::shared_ptr<const engine::AudioClip> item;        // magnet, mystery box or heart picked up
    std::shared_ptr<const engine::AudioClip> scored;  // ordinary scoring landing, heard every hop
    std::shared_ptr<const engine::AudioClip> bonusScore;  // bonus-score pickup
    std::shared_ptr<const engine::AudioClip> fall;        // missing a stair and falling
    std::shared_ptr<const engine::AudioClip> obstacle;    // hitting an obstacle
    std::shared_ptr<const engine::AudioClip> rewarded;    // a coin reward finished counting
    std::shared_ptr<const engine::AudioClip> unlock;      // character unlocked
    std::shared_ptr<const engine::AudioClip> tick;        // carousel snap

    // Every clip above, music first.
    [[nodiscard]] std::vector<std::shared_ptr<const engine::AudioClip>> All() const;
};

// Each clip is named after its member ("bonusScore", ...).
[[nodiscard]] GameClips MakeGameClips();
// The notes of the background loop.
[[nodiscard]] engine::TuneDesc GameMusicTune();

}  // namespace game
