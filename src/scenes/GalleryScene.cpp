#include "scenes/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "scenes/art/Bursts.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/GalleryMotion.h"
#include "scenes/art/ObstacleArt.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"
#include "scenes/art/WaterArt.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::World;

// The rows lie on a board that climbs away from the camera like the staircase, so the camera
// looks down on them at the game's angle and sees the tops of the stairs.
constexpr float BOARD_DEGREES = 58.0f;
// Where each row lies, in units up the board from the bottom row.
constexpr float BURSTS_AT = 0.0f;
constexpr float OBSTACLES_AT = 2.8f;
constexpr float PICKUPS_AT = 5.6f;
constexpr float CHARACTERS_AT = 8.3f;
constexpr float STAIRS_AT = 10.8f;
constexpr float STAIR_LINE_STEP = 2.1f;
// The middle of the view, between the lowest label and the top title.
constexpr float VIEW_MIDDLE_AT = 6.9f;
constexpr float CAMERA_DISTANCE = 19.0f;

const glm::vec3 BOARD_UP{0.0f, std::sin(glm::radians(BOARD_DEGREES)),
                         std::cos(glm::radians(BOARD_DEGREES))};
const glm::vec3 BOARD_TOWARD_CAMERA{0.0f, std::cos(glm::radians(BOARD_DEGREES)),
                                    -std::sin(glm::radians(BOARD_DEGREES))};

constexpr Color LABEL = Color::FromHex(0x1D3A5CFF);
constexpr Color TITLE = Color::FromHex(0xFFFFFFFF);

glm::vec3 RowOrigin(float along) {
    return BOARD_UP * along;
}

// Centre positions of `count` pieces `spacing` apart along x.
float Column(int index, int count, float spacing) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
}

GameObject& MakeRow(World& world, const char* name, float along) {
    GameObject& root = world.CreateObject(std::string("Row ") + name);
    root.transform().SetPosition(RowOrigin(along));
    return root;
}

void AddLabel(World& world, GameObject& parent, const std::string& text, glm::vec3 offset,
              float size, Color color, bool bold) {
    GameObject& label = world.CreateObject("Label " + text, &parent.transform());
    label.transform().SetLocalPosition(offset);
    auto& mesh = label.AddComponent<engine::TextMesh>();
    mesh.text = text;
    mesh.characterSize = size;
    mesh.color = color;
    mesh.bold = bold;
}

void AddRowTitle(World& world, GameObject& row, const char* title) {
    AddLabel(world, row, title, BOARD_UP * 1.45f, 0.42f, TITLE, true);
}

// How far below its row a label goes to clear the fronts of the row's pieces, which reach
// toward the camera (and so down the screen) as they turn.
float LabelDrop(std::span<const art::ArtPiece> pieces, float scale) {
    float reach = 0.0f;
    for (const art::ArtPiece& piece : pieces) {
        const glm::vec3 size = piece.mesh->LocalBounds().Size();
        reach = std::max(reach, 0.5f * scale * glm::length(glm::vec2(size.x, size.z)));
    }
    return 0.3f + reach * BOARD_UP.z;
}

// A piece that rocks to and fro around facing the camera, as the player sees it, with its name
// `labelDrop` below it.
GameObject& AddPiece(World& world, GameObject& row, const art::ArtPiece& piece, float x,
                     float scale, float labelDrop) {
    GameObject& object = world.CreateObject(piece.mesh->name, &row.transform());
    object.transform().SetLocalPosition({x, 0.0f, 0.0f});
    object.transform().SetLocalScale(glm::vec3(scale));
    object.AddComponent<engine::MeshRenderer>(piece.mesh, piece.material);
    auto& turn = object.AddComponent<art::Turntable>();
    turn.swayDegrees = 50.0f;
    turn.degreesPerSecond = 35.0f;
    AddLabel(world, row, piece.name, glm::vec3(x, 0.0f, 0.0f) - BOARD_UP * labelDrop, 0.27f, LABEL,
             false);
    return object;
}

void BuildCameraAndLight(World& world) {
    const glm::vec3 middle = RowOrigin(VIEW_MIDDLE_AT);
    GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = engine::MAIN_CAMERA_TAG;
    camera.transform().SetPosition(middle + BOARD_TOWARD_CAMERA * CAMERA_DISTANCE);
    camera.transform().SetEulerAngles({90.0f - BOARD_DEGREES, 0.0f, 0.0f});
    auto& view = camera.AddComponent<engine::Camera>();
    view.fieldOfView = 50.0f;
    view.skyTop = Color::FromHex(0x5DB8F5FF);
    view.skyBottom = Color::FromHex(0xDDF3FFFF);
    view.fogStart = 60.0f;
    view.fogEnd = 200.0f;

    // Warm sun from the upper right behind the viewer, cool sky light in the shadows.
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({48.0f, -32.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color::FromHex(0xFFF4E0FF);
    light.intensity = 0.85f;
    light.ambient = Color::FromHex(0x8A93B0FF);
}

void BuildWater(World& world) {
    GameObject& water = world.CreateObject("Water");
    const glm::vec3 middle = RowOrigin(VIEW_MIDDLE_AT);
    water.transform().SetPosition({0.0f, -1.6f, middle.z + 70.0f});
    // Wide enough that its far edge melts into the fog instead of showing a horizon.
    water.AddComponent<engine::MeshRenderer>(art::BuildWaterGrid(48, 48, {160.0f, 160.0f}),
                                             art::WaterMaterial());
    water.AddComponent<art::GalleryWaves>();
}

void BuildBursts(World& world, float along) {
    GameObject& root = MakeRow(world, "Bursts", along);
    AddRowTitle(world, root, "BURSTS");
    const auto& bursts = art::Bursts();
    const int count = static_cast<int>(bursts.size());
    for (int i = 0; i < count; ++i) {
        const art::BurstLook& look = bursts[static_cast<size_t>(i)];
        const float x = Column(i, count, 1.55f);
        GameObject& effect = world.CreateObject(look.name, &root.transform());
        effect.transform().SetLocalPosition({x, 0.5f, 0.0f});
        if (static_cast<art::BurstKind>(i) == art::BurstKind::BonusScore) {
            // As the game places it: its local +z turned up.
            effect.transform().SetEulerAngles({270.0f, 0.0f, 0.0f});
        }
        art::ApplyBurst(effect.AddComponent<engine::ParticleSystem>(), look);
        effect.AddComponent<art::BurstLoop>();
        std::string name = look.name;
        // Every other label a little lower, so long names never run into their neighbours.
        const float drop = 0.5f + (i % 2 == 0 ? 0.0f : 0.32f);
        AddLabel(world, root, name.substr(0, name.rfind(' ')),
                 glm::vec3(x, 0.0f, 0.0f) - BOARD_UP * drop, 0.27f, LABEL, false);
    }
}

void BuildObstacles(World& world, float along) {
    GameObject& root = MakeRow(world, "Obstacles", along);
    AddRowTitle(world, root, "OBSTACLES");
    const auto& obstacles = art::Obstacles();
    constexpr float SCALE = 1.6f;
    const int count = static_cast<int>(obstacles.size());
    for (int i = 0; i < count; ++i) {
        const art::ArtPiece& piece = obstacles[static_cast<size_t>(i)];
        AddPiece(world, root, piece, Column(i, count, 2.4f), SCALE, LabelDrop(obstacles, SCALE));
    }
}

void BuildPickups(World& world, float along) {
    GameObject& root = MakeRow(world, "Pickups", along);
    AddRowTitle(world, root, "PICKUPS");
    const auto& pickups = art::Pickups();
    constexpr float SCALE = 1.5f;
    const int count = static_cast<int>(pickups.size());
    for (int i = 0; i < count; ++i) {
        const art::ArtPiece& piece = pickups[static_cast<size_t>(i)];
        AddPiece(world, root, piece, Column(i, count, 1.75f), SCALE, LabelDrop(pickups, SCALE));
    }
}

void BuildCharacters(World& world, float along) {
    GameObject& root = MakeRow(world, "Characters", along);
    AddRowTitle(world, root, "CHARACTERS");
    const auto& bodies = art::CharacterBodies();
    constexpr float SCALE = 0.95f;
    const int count = static_cast<int>(bodies.size());
    for (int i = 0; i < count; ++i) {
        const art::ArtPiece& piece = bodies[static_cast<size_t>(i)];
        GameObject& body =
            AddPiece(world, root, piece, Column(i, count, 1.3f), SCALE, LabelDrop(bodies, SCALE));
        // Bodies are centred on their origin; stand them on the row.
        glm::vec3 standing = body.transform().LocalPosition();
        standing.y = 0.5f * SCALE;
        body.transform().SetLocalPosition(standing);
    }
}

// Each stair look, small, with its character on it at the game's proportions; the pair rocks
// instead of spinning, so neighbours never meet.
void BuildStairs(World& world, float along) {
    GameObject& root = MakeRow(world, "Stairs", along);
    AddLabel(world, root, "STAIRS", BOARD_UP * (STAIR_LINE_STEP + 1.3f), 0.42f, TITLE, true);
    const auto& looks = art::StairLooks();
    const auto& bodies = art::CharacterBodies();
    const int count = static_cast<int>(looks.size());
    const int perRow = (count + 1) / 2;
    constexpr float SCALE = 0.37f;
    for (int i = 0; i < count; ++i) {
        const int line = i / perRow;
        const int inLine = line == 0 ? perRow : count - perRow;
        const float x = Column(i % perRow, inLine, art::STAIR_FOOTPRINT.x * SCALE + 0.4f);
        const glm::vec3 at =
            glm::vec3(x, 0.0f, 0.0f) + BOARD_UP * (STAIR_LINE_STEP * static_cast<float>(line));
        const art::ArtPiece& look = looks[static_cast<size_t>(i)];
        GameObject& stair = world.CreateObject(look.mesh->name, &root.transform());
        stair.transform().SetLocalPosition(at +
                                           glm::vec3(0.0f, art::STAIR_FOOTPRINT.y * SCALE, 0.0f));
        stair.transform().SetLocalScale(glm::vec3(SCALE));
        stair.AddComponent<engine::MeshRenderer>(look.mesh, look.material);
        auto& rock = stair.AddComponent<art::Turntable>();
        rock.swayDegrees = 28.0f;
        rock.degreesPerSecond = 30.0f;
        if (static_cast<size_t>(i) < bodies.size()) {
            const art::ArtPiece& body = bodies[static_cast<size_t>(i)];
            GameObject& rider = world.CreateObject("Rider " + body.name, &stair.transform());
            rider.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
            rider.AddComponent<engine::MeshRenderer>(body.mesh, body.material);
        }
        AddLabel(world, root, look.name, at - BOARD_UP * 0.5f, 0.27f, LABEL, false);
    }
}

void BuildGallery(World& world) {
    BuildCameraAndLight(world);
    BuildWater(world);
    BuildBursts(world, BURSTS_AT);
    BuildObstacles(world, OBSTACLES_AT);
    BuildPickups(world, PICKUPS_AT);
    BuildCharacters(world, CHARACTERS_AT);
    BuildStairs(world, STAIRS_AT);
}

}  // namespace

void RegisterGalleryScene(engine::SceneManager& scenes) {
    scenes.Register("Gallery", BuildGallery);
}

}  // namespace game
