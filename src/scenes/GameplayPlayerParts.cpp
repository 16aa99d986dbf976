/*
 * Places the character with its trail on the first stair, and the main camera with its light
 * behind and above it. BuildGameplayPlayerParts reads the first stair from the shared refs, so
 * that stair must already be placed, and writes the camera's object back for the scene builder.
 * Both positions are worked out from the first stair's, so moving that stair moves the whole
 * opening view with it.
 */
#include "scenes/GameplayPlayerParts.h"

#include <string>

#include "common/GameTags.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/CameraController.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTrail.h"
#include "scenes/art/CharacterBodies.h"

namespace game {
namespace {

// The character stands on the top face of the first stair: its body is about one unit tall and
// centred on its origin.
constexpr float CHARACTER_HALF_HEIGHT = 0.5f;
// The centre is 0.5 above the stair's origin, so a radius of 0.45 keeps the sphere's lowest point
// 0.05 above that level.
constexpr float CHARACTER_RADIUS = 0.45f;
// Behind and above the first stair, looking up the staircase and a little down.
constexpr glm::vec3 CAMERA_OFFSET{0.0f, 7.5f, -11.0f};
constexpr glm::vec3 CAMERA_ANGLES{24.0f, 0.0f, 0.0f};
constexpr glm::vec3 SUN_ANGLES{50.0f, -35.0f, 0.0f};

void BuildCharacter(engine::World& world, const engine::GameObject& firstStair) {
    engine::GameObject& object = world.CreateObject("Player");
    object.tag = tags::PLAYER;
    object.transform().SetPosition(firstStair.transform().Position() +
                                   glm::vec3(0.0f, CHARACTER_HALF_HEIGHT, 0.0f));
    // The selected character's body replaces this one at the first frame.
    const art::ArtPiece& body = art::CharacterBodies().front();
    object.AddComponent<engine::MeshRenderer>(body.mesh, body.material);
    auto& volume = object.AddComponent<engine::SphereCollider>();
    // Landing does not depend on this sphere: the stairs' solid boxes are found by a ray.
    volume.isTrigger = true;
    volume.radius = CHARACTER_RADIUS;
    auto& player = object.AddComponent<PlayerController>();

    engine::GameObject& trail = world.CreateObject("Trail", &object.transform());
    auto material = std::make_shared<engine::Material>();
    material->name = "Trail";
    material->unlit = true;
    material->alphaBlend = true;
    // There is no mesh yet, so the renderer has nothing to draw until one is set.
    trail.AddComponent<engine::MeshRenderer>(nullptr, material);
    trail.AddComponent<PlayerTrail>();
    player.trail = trail;
}

engine::GameObject& BuildCamera(engine::World& world, engine::GameObject& firstStair) {
    engine::GameObject& object = world.CreateObject("MainCamera");
    object.tag = engine::MAIN_CAMERA_TAG;
    object.transform().SetPosition(firstStair.transform().Position() + CAMERA_OFFSET);
    object.transform().SetEulerAngles(CAMERA_ANGLES);
    object.AddComponent<engine::Camera>();
    auto& follow = object.AddComponent<CameraController>();
    follow.firstStair = firstStair;

    engine::GameObject& sun = world.CreateObject("Sun", &object.transform());
    sun.transform().SetEulerAngles(SUN_ANGLES);
    sun.AddComponent<engine::Light>();
    return object;
}

}  // namespace

void BuildGameplayPlayerParts(GameplaySceneRefs& refs) {
    engine::World& world = refs.world;
    BuildCharacter(world, *refs.firstStair);
    // The scene builder hangs the respawn volume and the water from this object, and leaves them
    // unparented if the reference is empty.
    refs.camera = BuildCamera(world, *refs.firstStair);
}

}  // namespace game
