// How the gameplay scene is dressed for the eye: the fog that hides the far end of the path, the
// water under it, and the fading copy of a landed stair.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerController.h"
#include "game/stairs/DrawnBounds.h"
#include "game/stairs/FadingStairController.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "support/GameplaySceneFixture.h"

namespace {

using testing_support::GameplayScene;

const engine::Camera& MainCamera() {
    const engine::Camera* camera = engine::Camera::Main();
    EXPECT_NE(camera, nullptr);
    return *camera;
}

// The least depth in front of the camera of a box's corners.
float NearestDepth(const engine::Camera& camera, const engine::Bounds& box) {
    const glm::vec3 eye = camera.transform().Position();
    const glm::vec3 forward = camera.transform().Forward();
    float nearest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                             corner & 4 ? 1.0f : -1.0f};
        nearest = std::min(nearest, glm::dot(box.center + sign * box.extents - eye, forward));
    }
    return nearest;
}

// Nearest depth of everything a stair draws, its pickups and obstacles included.
float NearestDepth(const engine::Camera& camera, engine::GameObject& stair) {
    std::vector<engine::Ref<engine::GameObject>> drawn;
    game::CollectDrawnObjects(stair, drawn);
    float nearest = std::numeric_limits<float>::max();
    for (const auto& object : drawn) {
        nearest =
            std::min(nearest, NearestDepth(camera, game::DrawnRenderer(*object)->WorldBounds()));
    }
    return nearest;
}

TEST(GameplayLook, NewStairsAppearInsideTheFogAndTheCharacterStaysClearOfIt) {
    GameplayScene scene;
    scene.Start();
    scene.Manager().PlayingGame();
    const engine::Camera& camera = MainCamera();
    ASSERT_LT(camera.fogStart, camera.fogEnd);

    std::map<const game::StairController*, glm::vec3> placed;
    int appeared = 0;
    float nearestAppearance = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 900; ++frame) {
        scene.world.Step();
        const auto* player = game::PlayerController::Instance.Get();
        ASSERT_NE(player, nullptr);
        if (player->PlayerState() != game::PlayerState::Living) {
            break;
        }
        const float playerDepth =
            glm::dot(player->transform().Position() - camera.transform().Position(),
                     camera.transform().Forward());
        EXPECT_LT(playerDepth, camera.fogStart) << frame;
        for (game::StairController* stair : scene.ActiveStairs()) {
            const glm::vec3 at = stair->transform().Position();
            auto known = placed.find(stair);
            // A swing moves a stair a little each frame; a recycled one jumps far ahead.
            if (known != placed.end() && glm::distance(known->second, at) > 5.0f) {
                ++appeared;
                nearestAppearance =
                    std::min(nearestAppearance, NearestDepth(camera, stair->gameObject()));
            }
            placed[stair] = at;
        }
    }
    ASSERT_GT(appeared, 3);
    EXPECT_GE(nearestAppearance, camera.fogEnd);
}

// Wherever a view looks down at the water nearer than the fog's end, there is water: its edges
// lie in the fog, even in a wide window or a tall one.
TEST(GameplayLook, TheWaterReachesIntoTheFogAcrossTallAndWideViews) {
    GameplayScene scene;
    scene.Start();
    const engine::Camera& camera = MainCamera();
    const engine::MeshRenderer* water = game::DrawnRenderer(scene.Find("Water"));
    ASSERT_NE(water, nullptr);
    const engine::Bounds sheet = water->WorldBounds();
    const glm::vec3 eye = camera.transform().Position();
    const glm::vec3 forward = camera.transform().Forward();

    for (const float aspect : {9.0f / 21.0f, 9.0f / 16.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
        const glm::mat4 unproject =
            glm::inverse(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                const glm::vec4 ndc{i / 10.0f - 1.0f, j / 10.0f - 1.0f, 1.0f, 1.0f};
                const glm::vec4 far = unproject * ndc;
                const glm::vec3 ray = glm::vec3(far) / far.w - eye;
                if (ray.y >= 0.0f) {
                    continue;  // the sky
                }
                const glm::vec3 hit = eye + ray * ((sheet.center.y - eye.y) / ray.y);
                if (glm::dot(hit - eye, forward) >= camera.fogEnd) {
                    continue;  // melted into the haze
                }
                const glm::vec3 offset = glm::abs(hit - sheet.center);
                EXPECT_TRUE(offset.x <= sheet.extents.x && offset.z <= sheet.extents.z)
                    << "aspect " << aspect << " at " << i << "," << j;
            }
        }
    }
}

// The copy shows the selected character's stair, in a light see-through material of its own.
TEST(GameplayLook, TheFadingCopyWearsTheSelectedStairShapeInItsOwnSeeThroughMaterial) {
    for (const int selected : {0, 2}) {
        GameplayScene scene;
        game::CharacterManager::SetSelectedIndex(selected);
        scene.Start();
        const auto& roster = *game::CharacterManager::Instance;
        const auto& look = *roster.characters[static_cast<std::size_t>(selected)]
                                ->GetComponent<game::CharacterInfo>();

        game::FadingStairController& copy = scene.Manager().GetFadingStairControl();
        const engine::MeshRenderer* render = game::DrawnRenderer(copy.gameObject());
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(render->mesh, look.stairMesh) << selected;
        ASSERT_NE(render->material, nullptr);
        EXPECT_NE(render->material, look.material) << selected;
        EXPECT_TRUE(render->material->IsTransparent()) << selected;
        EXPECT_GT(render->material->color.a, 0.3f) << selected;
        // Lightened: it glows a little whatever the light.
        EXPECT_GT(render->material->emission.r, 0.0f) << selected;
    }
}

}  // namespace
