/*
 * Keeps six ready-made burst looks as compile-time constants and either hands them out by
 * reference or writes one's settings into a particle system. A caller names a kind, the kind's
 * number picks an entry from the one table, and that entry's settings replace the system's own.
 * The table cannot change while the program runs, so lookups need no set-up call and no lock.
 * Starting the effect is a separate step for the caller, to be taken once the settings are in.
 */
#include "scenes/art/Bursts.h"

#include "common/Palette.h"

namespace game::art {
namespace {

using engine::Color;
using namespace palette;

// Gold glints that pop up and drop back.
constexpr BurstLook COIN_BURST{.name = "Coin Burst",
                               .settings = {.burstCount = 18,
                                            .startLifetime = 0.7f,
                                            .speedMin = 2.0f,
                                            .speedMax = 4.5f,
                                            .sizeMin = 0.1f,
                                            .sizeMax = 0.22f,
                                            .gravity = 7.0f,
                                            .shrink = 0.7f,
                                            .upwardBias = 0.9f,
                                            .colorA = GOLD,
                                            .colorB = GOLD_LIGHT}};

// Violet and pink confetti: a surprise.
constexpr BurstLook MYSTERY_BOX_BURST{.name = "Mystery Box Burst",
                                      .settings = {.burstCount = 28,
                                                   .startLifetime = 0.9f,
                                                   .speedMin = 3.0f,
                                                   .speedMax = 6.0f,
                                                   .sizeMin = 0.09f,
                                                   .sizeMax = 0.17f,
                                                   .gravity = 8.0f,
                                                   .shrink = 0.3f,
                                                   .upwardBias = 0.8f,
                                                   .colorA = MYSTERY,
                                                   .colorB = Color::FromHex(0xFF7BD5FF),
                                                   .cubes = true}};

// A fountain of cyan glitter rising from the gem.
constexpr BurstLook BONUS_SCORE_BURST{.name = "Bonus Score Burst",
                                      .settings = {.burstCount = 20,
                                                   .startLifetime = 0.8f,
                                                   .speedMin = 2.5f,
                                                   .speedMax = 5.0f,
                                                   .sizeMin = 0.1f,
                                                   .sizeMax = 0.22f,
                                                   .gravity = 4.0f,
                                                   .shrink = 0.8f,
                                                   .upwardBias = 1.6f,
                                                   .colorA = GEM,
                                                   .colorB = GEM_LIGHT}};

// Soft pink puffs that float upward: a life gained.
constexpr BurstLook HEART_BURST{.name = "Heart Burst",
                                .settings = {.burstCount = 14,
                                             .startLifetime = 0.9f,
                                             .speedMin = 1.0f,
                                             .speedMax = 2.5f,
                                             .sizeMin = 0.16f,
                                             .sizeMax = 0.28f,
                                             .gravity = -1.5f,
                                             .shrink = 0.6f,
                                             .upwardBias = 1.0f,
                                             .colorA = HEART,
                                             .colorB = HEART_LIGHT}};

// Quick red and orange sparks, as from the poles of the magnet.
constexpr BurstLook MAGNET_BURST{.name = "Magnet Burst",
                                 .settings = {.burstCount = 22,
                                              .startLifetime = 0.6f,
                                              .speedMin = 4.0f,
                                              .speedMax = 7.0f,
                                              .sizeMin = 0.08f,
                                              .sizeMax = 0.16f,
                                              .gravity = 10.0f,
                                              .shrink = 0.6f,
                                              .upwardBias = 0.5f,
                                              .colorA = MAGNET,
                                              .colorB = Color::FromHex(0xFFB03AFF)}};

// Heavy dark chunks of a smashed obstacle, flung out and falling fast.
constexpr BurstLook CUBE_BURST{.name = "Cube Burst",
                               .settings = {.burstCount = 16,
                                            .startLifetime = 0.8f,
                                            .speedMin = 3.0f,
                                            .speedMax = 6.0f,
                                            .sizeMin = 0.13f,
                                            .sizeMax = 0.25f,
                                            .gravity = 14.0f,
                                            .shrink = 0.4f,
                                            .upwardBias = 0.7f,
                                            .colorA = CHARCOAL,
                                            .colorB = STEEL_DARK,
                                            .cubes = true}};

// The position in this list is the only link between a look and its BurstKind: Coin is 0 and takes
// COIN_BURST, Magnet is 4 and takes MAGNET_BURST. Swapping two entries still compiles but gives
// each of the two kinds the other's effect. A new kind needs its enumerator, a higher
// BURST_KIND_COUNT and an entry here at the same position. If the count grows without an entry,
// the array's last element is silently a default BurstLook; an entry too many does not compile.
constexpr std::array<BurstLook, BURST_KIND_COUNT> BURSTS{
    COIN_BURST, MYSTERY_BOX_BURST, BONUS_SCORE_BURST, HEART_BURST, MAGNET_BURST, CUBE_BURST};

}  // namespace

// Gives the whole table for callers that go through all looks, where an index converts to its
// BurstKind by a plain cast. The reference stays valid for the whole run, since the table has
// static storage.
const std::array<BurstLook, BURST_KIND_COUNT>& Bursts() {
    return BURSTS;
}

// Finds one look by using the enumerator's value as the index, so BurstKind has to keep counting
// up from 0 without gaps.
const BurstLook& Burst(BurstKind kind) {
    // The index is checked: a number cast to BurstKind that lies outside 0 to 5 throws
    // std::out_of_range instead of reading past the table. A negative one becomes a huge size_t
    // and is caught by the same check.
    return BURSTS.at(static_cast<size_t>(kind));
}

// Takes any look, including one that is not in the table; only its settings are used, and its name
// is left behind.
void ApplyBurst(engine::ParticleSystem& system, const BurstLook& look) {
    // The settings are replaced as a whole, not merged. A system that last threw the cubes of
    // CUBE_BURST and now gets COIN_BURST, which does not mention cubes, goes back to the default
    // for that field, so a reused system carries nothing over from its former look.
    system.burst = look.settings;
}

// Looks the kind up first, so an invalid kind throws before the system is touched and its earlier
// settings stay as they were.
void ApplyBurst(engine::ParticleSystem& system, BurstKind kind) {
    ApplyBurst(system, Burst(kind));
}

}  // namespace game::art
