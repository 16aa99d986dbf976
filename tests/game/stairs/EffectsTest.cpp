// The fading copy of a landed stair and the floating bonus text.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/TextMeshController.h"
#include "support/GameplaySceneFixture.h"

namespace {

using testing_support::GameplayScene;

TEST(FadingStair, SpreadsFlatAndFadesThenFreesItselfOpaqueAgain) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    ASSERT_FLOAT_EQ(manager.StairFadingTime(), 1.0f);
    ASSERT_FLOAT_EQ(manager.stairScaleUpFactor, 3.0f);
    // The getter hands out the element CreateFadingStair will take: its colour before use.
    game::FadingStairController& fading = manager.GetFadingStairControl();
    engine::Material& material =
        fading.gameObject().GetComponent<engine::MeshRenderer>()->GetMaterialInstance();
    const float startAlpha = material.color.a;
    ASSERT_GT(startAlpha, 0.0f);
    manager.CreateFadingStair({0.0f, 0.51f, 2.0f});
    ASSERT_TRUE(fading.gameObject().activeSelf());

    // The first step is taken when it starts; 29 frames later half the time has passed.
    scene.world.Step(29);
    glm::vec3 scale = fading.transform().LocalScale();
    EXPECT_NEAR(scale.x, 2.0f, 1e-3f);
    EXPECT_NEAR(scale.y, 0.5f, 1e-3f);
    EXPECT_NEAR(scale.z, 2.0f, 1e-3f);
    EXPECT_NEAR(material.color.a, startAlpha * 0.5f, 1e-3f);

    scene.world.Step(30);
    EXPECT_NEAR(fading.transform().LocalScale().x, 3.0f, 1e-3f);
    EXPECT_NEAR(fading.transform().LocalScale().y, 0.0f, 1e-3f);
    EXPECT_NEAR(material.color.a, 0.0f, 1e-3f);
    scene.world.Step(2);
    EXPECT_FALSE(fading.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(material.color.a, startAlpha);

    // Reused, it starts again from scale 1.
    manager.CreateFadingStair({0.0f, 1.01f, 4.0f});
    EXPECT_EQ(&manager.Pool(game::PoolKind::FadingStair).Element<game::FadingStairController>(0),
              &fading);
    EXPECT_LT(fading.transform().LocalScale().x, 1.1f);
}

TEST(FloatingText, ShowsThePlusAndRisesFiveUnitsInItsTime) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    manager.textMeshMovingUpSpeed = 10.0f;
    game::TextMeshController& text = manager.GetTextMeshControl();
    engine::TextMesh& mesh = *text.gameObject().GetComponent<engine::TextMesh>();
    const float startAlpha = mesh.color.a;
    manager.CreateTextMesh({1.0f, 2.0f, 3.0f}, 12);
    ASSERT_TRUE(text.gameObject().activeSelf());
    EXPECT_EQ(mesh.text, "+12");

    // 5 units at 10 units per second: 0.5 s, 30 frames.
    scene.world.Step(14);
    EXPECT_NEAR(text.transform().Position().y, 4.5f, 1e-3f);
    EXPECT_NEAR(mesh.color.a, startAlpha * 0.5f, 1e-3f);
    scene.world.Step(14);
    EXPECT_TRUE(text.gameObject().activeSelf());
    scene.world.Step(3);
    EXPECT_FALSE(text.gameObject().activeSelf());
    EXPECT_NEAR(text.transform().Position().y, 7.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mesh.color.a, startAlpha);
}

}  // namespace
