#pragma once
// The six burst effects, as settings for an engine::ParticleSystem. Each burst is short (its
// start lifetime is under a second, so a pooled effect is soon free again) and takes the
// colours of what made it, so a glance tells what was collected or hit.
#include <array>

#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

namespace game::art {

enum class BurstKind : int { Coin, MysteryBox, BonusScore, Heart, Magnet, Cube };
inline constexpr int BURST_KIND_COUNT = 6;

// Mirrors the ParticleSystem's settings; see ParticleSystem.h for what each one does.
struct BurstLook {
    const char* name = "";
    int burstCount = 20;
    float startLifetime = 0.8f;
    float speedMin = 2.0f;
    float speedMax = 5.0f;
    float sizeMin = 0.1f;
    float sizeMax = 0.2f;
    float gravity = 9.0f;
    float shrink = 0.5f;
    float upwardBias = 0.5f;
    engine::Color colorA{1, 1, 1, 1};
    engine::Color colorB{1, 1, 1, 1};
    bool fade = true;
    bool cubes = false;
};

// In BurstKind order.
[[nodiscard]] const std::array<BurstLook, BURST_KIND_COUNT>& Bursts();
[[nodiscard]] const BurstLook& Burst(BurstKind kind);

// Copies the look's settings onto `system` (it does not play it).
void ApplyBurst(engine::ParticleSystem& system, const BurstLook& look);
void ApplyBurst(engine::ParticleSystem& system, BurstKind kind);

}  // namespace game::art
