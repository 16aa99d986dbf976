// The Gallery scene, loaded headless: a main camera and a light, every piece of art in view,
// bursts that play again and again, and pieces that turn.
#include "scenes/GalleryScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "scenes/art/Bursts.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/ObstacleArt.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"
#include "support/TestWorld.h"

namespace {

// Each test gets its own fixture object, and so its own world with a freshly loaded gallery that
// has already run one frame.
class GalleryScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be registered before it can be loaded by name. If the load fails, the
        // assertion ends SetUp and the test body does not run.
        game::RegisterGalleryScene(world->Scenes());
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow("Gallery", error)) << error;
        world.Step();
    }

    // Finds an object that must exist. ASSERT macros cannot be used in a function that returns a
    // value, so a missing object is recorded with its name and the exception then ends the test
    // before a null pointer is dereferenced.
    engine::GameObject& Get(const std::string& name) {
        engine::GameObject* object = world->Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) {
            throw std::runtime_error("missing " + name);
        }
        return *object;
    }

    testing_support::TestWorld world;
};

TEST_F(GalleryScene, HasAMainCameraAndALight) {
    engine::GameObject& camera = Get("Main Camera");
    EXPECT_EQ(camera.tag, "MainCamera");
    auto& render = world->Service<engine::RenderWorld>();
    ASSERT_NE(render.MainCamera(), nullptr);
    // Comparing addresses proves that the camera the renderer uses is the very object found by
    // name, not another one with the same tag.
    EXPECT_EQ(&render.MainCamera()->gameObject(), &camera);
    ASSERT_NE(render.MainLight(), nullptr);
}

TEST_F(GalleryScene, ShowsEveryPieceWithItsOwnMeshAndMaterial) {
    // The four art lists are gathered as pointers, so the comparisons below use the lists' own
    // pieces and not copies.
    std::vector<const game::art::ArtPiece*> pieces;
    for (const auto* list : {&game::art::CharacterBodies(), &game::art::StairLooks(),
                             &game::art::Pickups(), &game::art::Obstacles()}) {
        for (const auto& piece : *list) {
            pieces.push_back(&piece);
        }
    }
    for (const auto* piece : pieces) {
        SCOPED_TRACE(piece->mesh->name);
        // Gallery objects carry the name of their mesh, which is how a piece is matched to its
        // object.
        auto* renderer = Get(piece->mesh->name).GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh, piece->mesh);
        EXPECT_EQ(renderer->material, piece->material);
    }
    EXPECT_NE(Get("Water").GetComponent<engine::MeshRenderer>(), nullptr);
    for (const char* row :
         {"Row Bursts", "Row Obstacles", "Row Pickups", "Row Characters", "Row Stairs"}) {
        std::vector<engine::TextMesh*> labels;
        Get(row).GetComponentsInChildren(labels);
        EXPECT_FALSE(labels.empty()) << row;
    }
}

TEST_F(GalleryScene, EveryPieceFitsInTheViewOfAPortraitScreen) {
    const engine::Camera* camera = world->Service<engine::RenderWorld>().MainCamera();
    ASSERT_NE(camera, nullptr);
    world->ForEachObject([&](engine::GameObject& object) {
        auto* renderer = object.GetComponent<engine::MeshRenderer>();
        // The water is a backdrop and is not meant to fit inside the view.
        if (!renderer || object.name == "Water") {
            return;
        }
        const engine::Bounds b = renderer->WorldBounds();
        // The three bits of the counter pick the sign on each axis, which gives all eight corners:
        // 5 is binary 101, so x and z are positive and y is negative. With every corner in view,
        // the whole box is too, and the mesh inside it.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p =
                b.center + b.extents * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                 corner & 4 ? 1 : -1);
            const glm::vec3 v = camera->WorldToViewportPoint(p);
            // Depth is checked as well because a point behind the camera can still project to x
            // and y between 0 and 1.
            EXPECT_GT(v.z, 0.0f) << object.name;
            EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f)
                << object.name << " reaches out of view at " << v.x << ", " << v.y;
        }
    });
}

TEST_F(GalleryScene, BurstsPlayAgainAndAgain) {
    std::vector<engine::ParticleSystem*> systems;
    for (const auto& look : game::art::Bursts()) {
        auto* system = Get(look.name).GetComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr) << look.name;
        // SetUp has stepped just one frame, so particles alive here mean the burst started without
        // waiting for a first interval.
        EXPECT_GT(system->AliveCount(), 0u) << look.name << " plays at once";
        systems.push_back(system);
    }
    world.Step(66);  // 1.1 s: every burst has run its course
    for (auto* system : systems) {
        EXPECT_EQ(system->AliveCount(), 0u) << system->gameObject().name;
    }
    // 66 + 12 = 78 steps at 60 a second make 1.3 s. Finding the systems empty first and alive now
    // proves a new burst, not particles lingering from the old one.
    world.Step(12);  // 1.3 s: played again
    for (auto* system : systems) {
        EXPECT_GT(system->AliveCount(), 0u) << system->gameObject().name;
    }
}

TEST_F(GalleryScene, PiecesTurnSoEverySideShowsAndStairsOnlyRock) {
    engine::Transform& body = Get(game::art::CharacterBodies().front().mesh->name).transform();
    engine::Transform& stair = Get(game::art::StairLooks().front().mesh->name).transform();
    // Held by value, so it keeps the starting rotation while the body turns.
    const glm::quat bodyBefore = body.Rotation();
    float widest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        const glm::vec3 forward = stair.Forward();
        // The angle between the stair's forward direction and +Z, seen from above. The absolute
        // value folds left and right together: a forward of (-0.5, 0, 0.87) counts as 30 degrees.
        // The largest swing over the 600 frames is kept.
        widest = std::max(widest, glm::degrees(std::atan2(std::abs(forward.x), forward.z)));
    }
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.999 stands for a turn of about 5 degrees.
    EXPECT_LT(glm::dot(bodyBefore, body.Rotation()), 0.999f);
    // The lower limit shows that the stair moves at all, the upper one that it rocks instead of
    // turning right round.
    EXPECT_GT(widest, 10.0f);
    EXPECT_LT(widest, 45.0f) << "a wide stair would sweep into its neighbours";
}

}  // namespace
