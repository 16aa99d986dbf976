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

// A burst effect: its name and how it looks.
struct BurstLook {
    const char* name = "";
    engine::BurstSettings settings;
};

// In BurstKind order.
[[nodiscard]] const std::array<BurstLook, BURST_KIND_COUNT>& Bursts();
[[nodiscard]] const BurstLook& Burst(BurstKind kind);

// Gives `system` the look's settings (it does not play it).
void ApplyBurst(engine::ParticleSystem& system, const BurstLook& look);
void ApplyBurst(engine::ParticleSystem& system, BurstKind kind);

}  // namespace game::art
