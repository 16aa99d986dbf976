// The six burst effects: short, sane settings, told apart by colour, and copied whole onto a
// particle system.
#include "scenes/art/Bursts.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace {

using game::art::BurstKind;
using game::art::BurstLook;

// Checks the table of burst looks, first entry by entry and then in pairs, and last by applying
// each look to a live particle system. Mid reduces a burst to one colour for the pair check, the
// average of its two end colours without alpha.
glm::vec3 Mid(const BurstLook& look) {
    return (glm::vec3(look.settings.colorA.r, look.settings.colorA.g, look.settings.colorA.b) +
            glm::vec3(look.settings.colorB.r, look.settings.colorB.g, look.settings.colorB.b)) *
           0.5f;
}

TEST(Bursts, EveryBurstIsShortAndItsRangesAreInOrder) {
    for (const BurstLook& look : game::art::Bursts()) {
        SCOPED_TRACE(look.name);
        EXPECT_GT(look.settings.burstCount, 0);
        EXPECT_LE(look.settings.burstCount, 40) << "bursts are many at once in play";
        // The pool takes the effect back after its start lifetime.
        EXPECT_GT(look.settings.startLifetime, 0.2f);
        EXPECT_LE(look.settings.startLifetime, 1.0f);
        EXPECT_GT(look.settings.speedMin, 0.0f);
        // Equal ends are allowed and give a single fixed speed. The same holds for size below.
        EXPECT_LE(look.settings.speedMin, look.settings.speedMax);
        EXPECT_GT(look.settings.sizeMin, 0.0f);
        EXPECT_LE(look.settings.sizeMin, look.settings.sizeMax);
        EXPECT_GE(look.settings.shrink, 0.0f);
        EXPECT_LE(look.settings.shrink, 1.0f);
    }
}

TEST(Bursts, TheSixBurstsHaveTheirOwnNamesAndColours) {
    const auto& bursts = game::art::Bursts();
    for (size_t i = 0; i < bursts.size(); ++i) {
        for (size_t j = i + 1; j < bursts.size(); ++j) {
            SCOPED_TRACE(std::string(bursts[i].name) + " vs " + bursts[j].name);
            EXPECT_NE(std::string(bursts[i].name), std::string(bursts[j].name));
            // Distance in RGB: greys of 0.5 and 0.6 are about 0.17 apart and would just pass.
            EXPECT_GT(glm::length(Mid(bursts[i]) - Mid(bursts[j])), 0.15f);
        }
    }
    EXPECT_EQ(std::string(game::art::Burst(BurstKind::Coin).name), "Coin Burst");
    EXPECT_EQ(std::string(game::art::Burst(BurstKind::Cube).name), "Cube Burst");
}

TEST(Bursts, ApplyingABurstSetsEverySettingOfTheParticleSystem) {
    testing_support::TestWorld world;
    // Counts through the kinds by number, so the enumerators must run from 0 without gaps.
    for (int k = 0; k < game::art::BURST_KIND_COUNT; ++k) {
        const auto kind = static_cast<BurstKind>(k);
        const BurstLook& look = game::art::Burst(kind);
        SCOPED_TRACE(look.name);
        // Each kind gets a new system, so no setting can carry over from the kind before.
        auto& system = world->CreateObject(look.name).AddComponent<engine::ParticleSystem>();
        game::art::ApplyBurst(system, kind);
        EXPECT_TRUE(system.burst == look.settings);
        EXPECT_EQ(system.StartLifetime(), look.settings.startLifetime);
        system.Play();
        // No step runs after Play, so the whole burst must come out at once.
        EXPECT_EQ(system.AliveCount(), static_cast<size_t>(look.settings.burstCount));
    }
}

}  // namespace
