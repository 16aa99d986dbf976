// Magnet mode: its timer, and the coins it pulls in.
#include <gtest/gtest.h>

#include <cmath>

#include "support/MiniGameplay.h"

namespace {

using testing_support::FRAME;
using testing_support::MiniGameplay;

// The character waits in Prepare at (0, 0.5, 0); stair 3 lies at (0, 1.5, 6).
constexpr glm::vec3 CHARACTER{0.0f, MiniGameplay::STANDING_HEIGHT, 0.0f};

// Plain subtraction is enough as long as the stair is neither turned nor scaled. With stair 3 at
// (0, 1.5, 6), the world point (0, 0.5, 7) becomes the offset (0, -1, 1).
glm::vec3 Local(glm::vec3 world) {
    return world - MiniGameplay::StairPosition(3);
}

TEST(PlayerMagnet, LastsItsTimeFromTheFirstMagnetAndASecondOneChangesNothing) {
    MiniGameplay game;
    game.player->magnetTime = 1.0f;
    game.world.Step();
    game.player->EnableMagnetMode();
    EXPECT_TRUE(game.player->IsOnMagnetMode());
    // One second is 60 frames. After 30 + 29 = 59 of them the mode must still be on, and two more
    // steps must end it. Had the second call restarted the timer, the mode would last about 30
    // frames longer.
    game.world.Step(30);
    game.player->EnableMagnetMode();
    game.world.Step(29);
    EXPECT_TRUE(game.player->IsOnMagnetMode());
    game.world.Step(2);
    EXPECT_FALSE(game.player->IsOnMagnetMode());
}

TEST(PlayerMagnet, PullsOnlyCoinsAheadWithinSevenUnits) {
    struct Case {
        const char* name;
        glm::vec3 coin;
        bool pulled;
    };
    // Exactly 7 units still counts as within reach. The coin beside is only 3 units away, so
    // distance alone does not decide. The raised one is sqrt(4² + 5²), about 6.4 units away.
    const Case cases[] = {
        {"7 ahead", {0.0f, 0.5f, 7.0f}, true},      {"7.5 ahead", {0.0f, 0.5f, 7.5f}, false},
        {"beside", {3.0f, 0.5f, 0.0f}, false},      {"behind", {0.0f, 0.5f, -2.0f}, false},
        {"ahead and up", {0.0f, 4.5f, 5.0f}, true},
    };
    for (const Case& c : cases) {
        MiniGameplay game;
        auto& stair = game.LayStair(3);
        engine::GameObject& coin = game.PlaceCoin(stair, Local(c.coin));
        game.world.Step();
        game.player->EnableMagnetMode();
        game.world.Step();
        if (!c.pulled) {
            game.world.Step(30);
            EXPECT_EQ(coin.transform().Parent(), &stair.transform()) << c.name;
            EXPECT_EQ(coin.transform().Position(), c.coin) << c.name;
            continue;
        }
        // Detached and already a frame's flight closer, at 10 units per second.
        EXPECT_EQ(coin.transform().Parent(), nullptr) << c.name;
        float distance = glm::distance(coin.transform().Position(), CHARACTER);
        EXPECT_NEAR(distance, glm::distance(c.coin, CHARACTER) - 10.0f * FRAME, 1e-4f) << c.name;
        // Until the character collects it.
        game.world.Step(60);
        // Sixty frames at 10 units per second cover 10 units, more than the 7 of the farthest
        // pulled coin.
        EXPECT_FALSE(coin.activeSelf()) << c.name;
        EXPECT_EQ(game.coins->Coins(), 1) << c.name;
    }
}

TEST(PlayerMagnet, ACoinThatStartedChasingKeepsChasingAfterTheModeEnds) {
    MiniGameplay game;
    game.player->magnetTime = 0.05f;
    auto& stair = game.LayStair(3);
    engine::GameObject& coin = game.PlaceCoin(stair, Local({0.0f, 0.5f, 7.0f}));
    game.world.Step();
    game.player->EnableMagnetMode();
    game.world.Step(10);
    ASSERT_FALSE(game.player->IsOnMagnetMode());
    game.world.Step(20);
    // The chase runs through all 10 + 20 = 30 frames, though the mode lasted only about three: 7 -
    // 10 * 0.5 = 2, still short of the character.
    EXPECT_NEAR(coin.transform().Position().z, 7.0f - 10.0f * 30.0f * FRAME, 1e-3f);
}

TEST(PlayerMagnet, ACoinChasingFromTheCharactersOwnPositionStaysPut) {
    MiniGameplay game;
    auto& stair = game.LayStair(3);
    engine::GameObject& coin = game.PlaceCoin(stair, Local({0.0f, 0.5f, 7.0f}));
    // Not collected on touching, so it can sit on the character.
    coin.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    game.world.Step();
    game.player->EnableMagnetMode();
    game.world.Step();
    // The coin must already be chasing before it is moved, or the steps below would prove nothing.
    ASSERT_EQ(coin.transform().Parent(), nullptr);
    coin.transform().SetPosition(CHARACTER);
    game.world.Step(3);
    glm::vec3 p = coin.transform().Position();
    // From here the way to the character has zero length, and normalizing that would give NaN.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(p, CHARACTER);
}

}  // namespace
