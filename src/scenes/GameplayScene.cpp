#include "scenes/GameplayScene.h"

#include <memory>
#include <string>

#include "common/GameTags.h"
#include "common/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/GameManager.h"
#include "game/WaterPlaneGenerator.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"
#include "game/stairs/TextMeshController.h"
#include "scenes/GameplayPlayerParts.h"
#include "scenes/GameplaySceneRefs.h"
#include "scenes/GameplayScreens.h"
#include "scenes/Services.h"
#include "scenes/art/Bursts.h"
#include "scenes/art/ObstacleArt.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"
#include "scenes/art/WaterArt.h"
#include "share/ShareManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::World;

// One stair further along the path, with the footprint of every stair look.
constexpr glm::vec3 STAIR_STEP{0.0f, art::STAIR_FOOTPRINT.y, art::STAIR_FOOTPRINT.z};
// The recycling volume sits five stairs behind the stair in view, level with the middle of
// that stair: a stair meets it only once the whole stair is below the bottom edge of the view
// (three behind would still show a strip of it). It is wide enough for any swing and shallower
// than a stair's depth, so it meets one stair at a time as the camera climbs.
constexpr glm::vec3 RESPAWN_OFFSET = -5.0f * STAIR_STEP + glm::vec3(0.0f, -0.25f, 0.0f);
constexpr glm::vec3 RESPAWN_SIZE{80.0f, 1.0f, 1.0f};
// The water lies four units under the stair in view, hung from the camera. Its grid (size and
// cells in the scene data) runs from just behind the bottom edge of the view to past the fog's
// end, and wide enough for a wide window, so its edges melt into the horizon. Its middle lies
// farther than anything else see-through, so it is drawn first among them.
constexpr glm::vec3 WATER_OFFSET{0.0f, -4.0f, 9.0f};
// The view fades into the horizon haze before the far end of the path, where new stairs appear
// (their near edge some 31 units deep in the view, as the camera trails the landings), and is
// still clear at the character (at most about 15.3 deep, high in a hop).
constexpr float FOG_START = 16.0f;
constexpr float FOG_END = 30.0f;
// Pickups are about 0.6 to 0.8 units tall and obstacles under 0.9 across; their volumes sit on
// the stair's top face.
constexpr float PICKUP_RADIUS = 0.4f;
constexpr glm::vec3 PICKUP_VOLUME_CENTER{0.0f, 0.35f, 0.0f};
constexpr glm::vec3 OBSTACLE_VOLUME_SIZE{0.8f, 0.8f, 0.8f};
constexpr glm::vec3 OBSTACLE_VOLUME_CENTER{0.0f, 0.4f, 0.0f};
// The floating bonus text.
constexpr float TEXT_SIZE = 1.1f;
// The copy of a landed stair: the stair's own look, lightened and half see-through.
constexpr engine::Color FADING_STAIR_COLOR{1.0f, 1.0f, 1.0f, 0.6f};
constexpr engine::Color FADING_STAIR_GLOW{0.3f, 0.3f, 0.3f, 1.0f};

// Templates are kept inactive: they are copied, never seen or touched themselves.
GameObject& MakeTemplate(World& world, const std::string& name) {
    GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    return object;
}

engine::Ref<GameObject> AddAnchor(World& world, GameObject& stair, const char* name,
                                  StairPosition slot) {
    GameObject& anchor = world.CreateObject(name, &stair.transform());
    anchor.transform().SetLocalPosition(art::StairSlotPosition(slot));
    return anchor;
}

// A stair: its look drawn by its own object (so recycling finds it), a solid volume that the
// character's landing ray hits and that meets the Respawn volume, and the five slot anchors.
void DressStair(World& world, GameObject& stair, const art::ArtPiece& look) {
    stair.AddComponent<engine::MeshRenderer>(look.mesh, look.material);
    auto& volume = stair.AddComponent<engine::BoxCollider>();
    volume.size = art::STAIR_FOOTPRINT;
    volume.center = art::STAIR_CENTER;
    auto& control = stair.AddComponent<StairController>();
    control.center = AddAnchor(world, stair, "Center", StairPosition::CENTER);
    control.middleLeft = AddAnchor(world, stair, "MiddleLeft", StairPosition::MIDDLE_LEFT);
    control.middleRight = AddAnchor(world, stair, "MiddleRight", StairPosition::MIDDLE_RIGHT);
    control.connerLeft = AddAnchor(world, stair, "ConnerLeft", StairPosition::CORNER_LEFT);
    control.connerRight = AddAnchor(world, stair, "ConnerRight", StairPosition::CORNER_RIGHT);
}

engine::Ref<GameObject> MakePickup(World& world, const char* name, ItemType type) {
    GameObject& pickup = MakeTemplate(world, name);
    const art::ArtPiece& piece = art::Pickup(type);
    pickup.AddComponent<engine::MeshRenderer>(piece.mesh, piece.material);
    auto& volume = pickup.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = PICKUP_RADIUS;
    volume.center = PICKUP_VOLUME_CENTER;
    pickup.AddComponent<ItemController>().itemType = type;
    return pickup;
}

void AddObstacleTemplates(World& world, GameManager& manager) {
    for (const art::ArtPiece& piece : art::Obstacles()) {
        GameObject& obstacle = MakeTemplate(world, "ObstacleTemplate " + piece.name);
        obstacle.tag = tags::FINISH;
        obstacle.AddComponent<engine::MeshRenderer>(piece.mesh, piece.material);
        auto& volume = obstacle.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = OBSTACLE_VOLUME_SIZE;
        volume.center = OBSTACLE_VOLUME_CENTER;
        obstacle.AddComponent<ObstacleController>();
        manager.Entry(PoolKind::Obstacle).templates.emplace_back(obstacle);
    }
}

void AddPickupTemplates(World& world, GameManager& manager) {
    auto add = [&](PoolKind kind, const char* name, ItemType type) -> GameObject& {
        engine::Ref<GameObject> pickup = MakePickup(world, name, type);
        manager.Entry(kind).templates = {pickup};
        return *pickup;
    };
    add(PoolKind::BonusScore, "BonusScoreTemplate", ItemType::Bonus_Score).tag = tags::BONUS_SCORE;
    add(PoolKind::Coin, "CoinTemplate", ItemType::Coin);
    add(PoolKind::Magnet, "MagnetTemplate", ItemType::Magnet);
    add(PoolKind::MysteryBox, "MysteryBoxTemplate", ItemType::Mystery_Box);
    add(PoolKind::Heart, "HeartTemplate", ItemType::Heart);
}

void AddEffectTemplates(World& world, GameManager& manager) {
    GameObject& text = MakeTemplate(world, "TextMeshTemplate");
    auto& mesh = text.AddComponent<engine::TextMesh>();
    mesh.text = "+2";
    mesh.characterSize = TEXT_SIZE;
    mesh.color = art::palette::GOLD;
    mesh.bold = true;
    text.AddComponent<TextMeshController>();
    manager.Entry(PoolKind::TextMesh).templates = {text};

    // Wears the first look until the roster dresses it with the stairs.
    GameObject& fading = MakeTemplate(world, "FadingStairTemplate");
    auto material = std::make_shared<engine::Material>();
    material->name = "Fading Stair";
    material->color = FADING_STAIR_COLOR;
    material->emission = FADING_STAIR_GLOW;
    fading.AddComponent<engine::MeshRenderer>(art::StairLooks().front().mesh, material);
    fading.AddComponent<FadingStairController>();
    manager.Entry(PoolKind::FadingStair).templates = {fading};
}

engine::Ref<GameObject> MakeBurst(World& world, const char* name, art::BurstKind kind) {
    GameObject& burst = MakeTemplate(world, name);
    art::ApplyBurst(burst.AddComponent<engine::ParticleSystem>(), kind);
    return burst;
}

void AddBurstTemplates(World& world, GameManager& manager) {
    using art::BurstKind;
    auto add = [&](PoolKind kind, const char* name, BurstKind look) {
        manager.Entry(kind).burstTemplate = MakeBurst(world, name, look);
    };
    add(PoolKind::Coin, "CoinExplodeTemplate", BurstKind::Coin);
    add(PoolKind::MysteryBox, "MysteryBoxExplodeTemplate", BurstKind::MysteryBox);
    add(PoolKind::BonusScore, "BonusScoreExplodeTemplate", BurstKind::BonusScore);
    add(PoolKind::Heart, "HeartExplodeTemplate", BurstKind::Heart);
    add(PoolKind::Magnet, "MagnetExplodeTemplate", BurstKind::Magnet);
    add(PoolKind::Obstacle, "CubeExplodeTemplate", BurstKind::Cube);
}

GameManager& BuildGameManager(World& world) {
    auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
    // Until the roster dresses them, stairs wear the first look.
    const art::ArtPiece& look = art::StairLooks().front();
    GameObject& stair = MakeTemplate(world, "StairTemplate");
    DressStair(world, stair, look);
    manager.Entry(PoolKind::Stair).templates = {stair};
    AddObstacleTemplates(world, manager);
    AddPickupTemplates(world, manager);
    AddEffectTemplates(world, manager);
    AddBurstTemplates(world, manager);

    // The first stair also recycles itself once left behind, so nothing stays behind the view.
    GameObject& first = world.CreateObject("FirstStair");
    DressStair(world, first, look);
    manager.firstStair = first;
    return manager;
}

GameObject& BuildRespawnVolume(World& world, const GameObject& firstStair) {
    GameObject& object = world.CreateObject("Respawn");
    object.tag = tags::RESPAWN;
    object.transform().SetPosition(firstStair.transform().Position() + RESPAWN_OFFSET);
    auto& volume = object.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = RESPAWN_SIZE;
    return object;
}

// The water's material is its own, made with this load, so the colour the run blends it to
// ends with the scene.
GameObject& BuildWater(World& world, GameManager& manager, const GameObject& firstStair) {
    GameObject& object = world.CreateObject("Water");
    object.transform().SetPosition(firstStair.transform().Position() + WATER_OFFSET);
    manager.waterMaterial = art::WaterMaterial();
    // The grid arrives at the first frame, from WaterPlaneGenerator.
    object.AddComponent<engine::MeshRenderer>(nullptr, manager.waterMaterial);
    object.AddComponent<WaterPlaneGenerator>();
    return object;
}

void DressView(GameObject& cameraObject) {
    if (auto* view = cameraObject.GetComponent<engine::Camera>()) {
        view->skyTop = art::palette::SKY;
        view->skyBottom = art::palette::HAZE;
        view->fogStart = FOG_START;
        view->fogEnd = FOG_END;
    }
}

}  // namespace

void BuildGameplayScene(World& world) {
    // The services first: a later load brings copies that give way to these.
    PlaceServices(world);

    GameManager& manager = BuildGameManager(world);
    GameObject& firstStair = *manager.firstStair;
    GameObject& respawn = BuildRespawnVolume(world, firstStair);
    GameObject& water = BuildWater(world, manager, firstStair);

    GameplaySceneRefs refs{world, manager, firstStair, respawn, {}};
    BuildGameplayPlayerParts(refs);
    BuildGameplayScreens(world);
    // Hung from the camera, keeping their places: they climb with the view.
    if (GameObject* camera = refs.camera.Get()) {
        respawn.transform().SetParent(&camera->transform(), true);
        water.transform().SetParent(&camera->transform(), true);
        DressView(*camera);
    }
}

}  // namespace game
