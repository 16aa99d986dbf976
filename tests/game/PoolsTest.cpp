// The pools of the gameplay scene: the first free element is reused, a pool grows only when
// every element is in use, and the spawning operations place what they take.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/TextMeshController.h"
#include "support/GameplaySceneFixture.h"

namespace {

using game::ItemController;
using game::PoolKind;
using testing_support::GameplayScene;

// Hearts open up only at a higher score, so their pool is still empty in Prepare.
TEST(Pools, AGetterMakesOneCopyAndHandsItOutUntilItIsUsed) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    ASSERT_EQ(manager.Pool(PoolKind::Heart).Size(), 0u);
    ItemController& first = manager.GetHeartControl();
    // The getter hands out the copy inactive and leaves activation to the caller. Until then the
    // copy still counts as free, so a second call returns the same object and the pool stays at
    // one element.
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(&manager.GetHeartControl(), &first);
    EXPECT_EQ(manager.Pool(PoolKind::Heart).Size(), 1u);

    // Activation is what marks an element as taken. Without it the next call would return the
    // first heart again and the pool would not grow.
    first.gameObject().SetActive(true);
    ItemController& second = manager.GetHeartControl();
    EXPECT_NE(&second, &first);
    second.gameObject().SetActive(true);
    ItemController& third = manager.GetHeartControl();
    third.gameObject().SetActive(true);
    EXPECT_EQ(manager.Pool(PoolKind::Heart).Size(), 3u);

    // The earliest free element is taken first.
    third.gameObject().SetActive(false);
    // The third heart was released before the first, so a pool that reused by order of release
    // would hand out the third. Getting the first shows that the search follows pool order.
    first.gameObject().SetActive(false);
    EXPECT_EQ(&manager.GetHeartControl(), &first);
    EXPECT_EQ(manager.Pool(PoolKind::Heart).Size(), 3u);
}

// Whether a pickup is free depends on its being active in the hierarchy, not on its own flag.
// Switching off a stair therefore releases what hangs on it, and the next placement must reparent
// the pickup to bring it back into play.
TEST(Pools, APickupOnAnInactiveStairIsFreeAndMovesToTheNextStair) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    game::StairController& oldStair = scene.SpareStair();
    manager.CreateHeart({1.0f, 0.2f, 0.0f}, oldStair.transform());
    ItemController& heart = manager.Pool(PoolKind::Heart).Element<ItemController>(0);
    ASSERT_TRUE(heart.gameObject().activeInHierarchy());

    game::StairController& newStair = scene.SpareStair({-60.0f, 0.0f, 0.0f});
    oldStair.gameObject().SetActive(false);
    // The pickup's own flag is still set here, so a pool that looked at activeSelf would treat it
    // as taken and make a second heart.
    EXPECT_TRUE(heart.gameObject().activeSelf());
    manager.CreateHeart({-2.0f, 0.2f, 0.0f}, newStair.transform());
    EXPECT_EQ(manager.Pool(PoolKind::Heart).Size(), 1u);
    EXPECT_EQ(heart.transform().Parent(), &newStair.transform());
    // The position passed in is local to the stair, so the stair's own offset of -60 in x does not
    // show up here.
    EXPECT_EQ(heart.transform().LocalPosition(), glm::vec3(-2.0f, 0.2f, 0.0f));
    EXPECT_TRUE(heart.gameObject().activeInHierarchy());
}

TEST(Pools, ObstaclesKeepTheShapeTheyWereMadeWith) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    game::StairController& stair = scene.SpareStair();
    std::set<const engine::Mesh*> shapes;
    // Each obstacle stays active on the stair, so no call can reuse one made earlier in the loop.
    // That gives enough copies for more than one shape to turn up.
    for (int i = 0; i < 30; ++i) {
        manager.CreateObstacle({0.0f, 0.0f, 0.0f}, stair.transform());
    }
    for (const auto& obstacle : manager.Pool(PoolKind::Obstacle).Items()) {
        shapes.insert(obstacle->GetComponent<engine::MeshRenderer>()->mesh.get());
    }
    EXPECT_GE(shapes.size(), 2u);

    // Element 0 is the front of the search, so once Explode has released it the next
    // CreateObstacle takes it ahead of any other free one. Meshes are compared by pointer, which
    // means the same mesh object, not merely an equal one.
    auto& reused = manager.Pool(PoolKind::Obstacle).Element<game::ObstacleController>(0);
    const engine::Mesh* shape =
        reused.gameObject().GetComponent<engine::MeshRenderer>()->mesh.get();
    reused.Explode();
    manager.CreateObstacle({1.0f, 0.0f, 0.0f}, stair.transform());
    EXPECT_TRUE(reused.gameObject().activeInHierarchy());
    EXPECT_EQ(reused.gameObject().GetComponent<engine::MeshRenderer>()->mesh.get(), shape);
}

TEST(Pools, PlacingOnAStairParentsActivatesAndTurnsObstacles) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    game::StairController& stair = scene.SpareStair();
    manager.CreateObstacle({-1.0f, 0.0f, 0.0f}, stair.transform());
    // Looked up through the stair because Start may already have put other obstacles in the pool,
    // in which case element 0 would not be this one.
    game::ObstacleController* obstacle =
        testing_support::Carried<game::ObstacleController>(stair)[0];
    EXPECT_EQ(obstacle->transform().LocalPosition(), glm::vec3(-1.0f, 0.0f, 0.0f));
    // Angles get a tolerance because they are worked out from the stored rotation, while the local
    // position comes back exactly as it was set.
    EXPECT_NEAR(obstacle->transform().EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(obstacle->transform().EulerAngles().x, 0.0f, 1e-3f);
    // It moves with its stair.
    stair.transform().SetPosition(stair.transform().Position() + glm::vec3(2.0f, 0.0f, 0.0f));
    // The spare stair stands at x = 60 by default: 60 + 2 for the move - 1 for the local offset =
    // 61.
    EXPECT_FLOAT_EQ(obstacle->transform().Position().x, 61.0f);
}

TEST(Pools, BurstsFreeThemselvesOnceTheirStartLifetimeHasPassed) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    manager.CreateCoinExplodeEffect({0.0f, 1.0f, 5.0f});
    manager.CreateCoinExplodeEffect({0.0f, 1.0f, 7.0f});
    // The first burst is still in use when the second is asked for, so the pool has to grow to
    // two.
    ASSERT_EQ(manager.Burst(PoolKind::Coin).Size(), 2u);
    EXPECT_EQ(manager.Burst(PoolKind::Coin).InUse(), 2u);
    auto& burst = manager.Burst(PoolKind::Coin).Element<engine::ParticleSystem>(0);
    EXPECT_EQ(burst.transform().Position(), glm::vec3(0.0f, 1.0f, 5.0f));
    EXPECT_TRUE(burst.IsPlaying());

    // Converts seconds to frames at 60 per second: a lifetime of 0.5 would give 30. Rounding
    // matters because a product a hair below a whole number would lose a frame if it were cut off.
    const int lifetimeFrames = static_cast<int>(std::lround(burst.StartLifetime() * 60.0f));
    // Stops one frame short of the lifetime, then goes one frame past it. The frame on which the
    // time runs out is skipped, since rounding could tip it either way.
    scene.world.Step(lifetimeFrames - 1);
    EXPECT_EQ(manager.Burst(PoolKind::Coin).InUse(), 2u);
    scene.world.Step(2);
    EXPECT_EQ(manager.Burst(PoolKind::Coin).InUse(), 0u);
    // Both bursts are free by now, so this one reuses an element and the size stays at two.
    manager.CreateCoinExplodeEffect({0.0f, 1.0f, 9.0f});
    EXPECT_EQ(manager.Burst(PoolKind::Coin).Size(), 2u);
}

TEST(Pools, BonusScoreBurstPointsUp) {
    GameplayScene scene;
    scene.Start();
    scene.Manager().CreateBonusScoreExplodeEffect({0.0f, 1.0f, 5.0f});
    auto& burst = scene.Manager().Burst(PoolKind::BonusScore).Element<engine::ParticleSystem>(0);
    glm::vec3 forward = burst.transform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST(Pools, TextAndFadingStairArePlacedInTheWorldAndStarted) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    manager.CreateTextMesh({1.0f, 2.0f, 3.0f}, 4);
    manager.CreateFadingStair({0.0f, 0.51f, 2.0f});
    auto& text = manager.Pool(PoolKind::TextMesh).Element<game::TextMeshController>(0);
    auto& fading = manager.Pool(PoolKind::FadingStair).Element<game::FadingStairController>(0);
    EXPECT_TRUE(text.gameObject().activeSelf());
    // The caller passes the bare amount, 4; the plus sign is added on the way to the text.
    EXPECT_EQ(text.gameObject().GetComponent<engine::TextMesh>()->text, "+4");
    EXPECT_TRUE(fading.gameObject().activeSelf());
    EXPECT_EQ(fading.transform().Position(), glm::vec3(0.0f, 0.51f, 2.0f));
}

// Outside checks read these names in the report; a pool or a burst left out of the walk, or
// renamed, shows here.
TEST(Pools, TheReportCountsEveryPoolUnderItsName) {
    GameplayScene scene;
    scene.Start();
    // Bursts in use at once: an obstacle's and two hearts'.
    for (PoolKind kind : {PoolKind::Obstacle, PoolKind::Heart, PoolKind::Heart}) {
        scene.Manager().PlayBurst(kind, {0.0f, 1.0f, 5.0f});
    }
    const game::GameManager& manager = scene.Manager();
    nlohmann::json report;
    scene.world->Report(report);
    const nlohmann::json& pools = report["pools"];
    // Nine object pools and six bursts. Comparing whole sets catches a name that is missing as
    // well as one that is new.
    const std::set<std::string> expected{
        "listStairControl",      "listObstacleControl",   "listCoinControl",
        "listBonusScoreControl", "listHeartControl",      "listMagnetControl",
        "listMysteryBoxControl", "textMeshControl",       "listFadingStairControl",
        "listCoinExplode",       "listMysteryBoxExplode", "listBonusScoreExplode",
        "listHeartExplode",      "listMagnetExplode",     "listCubeExplode"};
    std::set<std::string> named;
    for (const auto& [name, size] : pools.items()) {
        named.insert(name);
    }
    EXPECT_EQ(named, expected);
    EXPECT_EQ(pools["listStairControl"], manager.Pool(PoolKind::Stair).Size());
    // The obstacle's burst is reported under the cube name, so kind and report name do not match
    // word for word here.
    EXPECT_EQ(pools["listCubeExplode"], 1);
    EXPECT_EQ(pools["listHeartExplode"], 2);
    // An empty pool must still be listed, with a size of zero.
    EXPECT_EQ(pools["listMagnetExplode"], 0);
    // PoolElements has to cover bursts as well as object pools, since the sum runs over both.
    std::size_t total = 0;
    for (const auto& [name, size] : pools.items()) {
        total += size.get<std::size_t>();
    }
    EXPECT_EQ(total, manager.PoolElements());
}

// Texts open up only with a bonus chain, so their pool is still empty in Prepare.
TEST(Pools, ANewCopyDrawsOneOfSeveralTemplatesAndASingleOneDrawsNothing) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    game::PoolEntry& texts = manager.Entry(PoolKind::TextMesh);
    ASSERT_EQ(texts.pool.Size(), 0u);

    engine::Random& random = scene.world->Service<engine::Random>();
    // A separate generator on the same seed tells what the shared one will return first if nothing
    // draws from it in between.
    const float undisturbed = engine::Random(7).Value();
    random.InitState(7);
    // Activating the text forces the next getter call to make a new copy. No frame may be stepped
    // between seeding and the check below, or other draws could shift the sequence.
    manager.GetTextMeshControl().gameObject().SetActive(true);
    EXPECT_EQ(random.Value(), undisturbed) << "one template: no draw";

    // The second template is a copy of the first that differs in its tag, which its own copies
    // carry on, so the tag tells which template a text came from. It is kept inactive so that it
    // does not act as a live text in the scene.
    engine::GameObject& second = engine::Instantiate(*texts.templates.front(), glm::vec3(0.0f),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    second.SetActive(false);
    second.tag = "SecondText";
    texts.templates.emplace_back(second);
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) {
        game::TextMeshController& text = manager.GetTextMeshControl();
        text.gameObject().SetActive(true);
        drawn.insert(text.gameObject().tag);
    }
    EXPECT_EQ(drawn.size(), 2u);
    // One text from the single-template check plus forty from the loop, each activated at once so
    // that none is reused: 1 + 40 = 41.
    EXPECT_EQ(texts.pool.Size(), 41u);
}

// Each death statement runs in a child process, so the abort leaves this scene intact and several
// can follow one another. The text is matched as a pattern against what the child writes to
// standard error.
TEST(PoolsDeathTest, AKindWithoutATemplateStopsNamingItsPool) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    manager.Entry(PoolKind::Heart).templates.clear();
    // The heart pool must be empty at this point: a free heart would be handed out without a
    // template being needed.
    EXPECT_DEATH(manager.GetHeartControl(), "no template for listHeartControl");
    manager.Entry(PoolKind::Obstacle).burstTemplate = nullptr;
    EXPECT_DEATH(manager.CreateCubeExplodeEffect({0.0f, 1.0f, 5.0f}),
                 "no template for listCubeExplode");
    // Stairs have no burst at all, so asking for one is reported as a wrong kind rather than as a
    // template that was not set.
    EXPECT_DEATH(manager.TakeBurst(PoolKind::Stair), "a burst of listStairControl");
}

TEST(PoolsDeathTest, ATemplateWithoutItsPartStopsNamingBoth) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    // A burst where a heart should be.
    manager.Entry(PoolKind::Heart).templates = {manager.Entry(PoolKind::Heart).burstTemplate};
    // A template is present this time, so the getter gets past that check and stops at the
    // component lookup. The message names the object as well as the component it lacks.
    EXPECT_DEATH(manager.GetHeartControl(), "\"HeartExplodeTemplate\" carries no ItemController");
}

}  // namespace
