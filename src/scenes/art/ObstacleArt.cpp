#include "scenes/art/ObstacleArt.h"

#include <array>
#include <cmath>

#include "scenes/art/MeshBuilder.h"
#include "scenes/art/Outlines.h"
#include "common/Palette.h"

namespace game::art {
namespace {

using namespace palette;

// A steel spike with a red point, standing on `base`.
void AddSpike(MeshBuilder& b, glm::vec3 base, float radius, float height) {
    const std::array<glm::vec2, 2> shaft{{{radius, 0.0f}, {radius * 0.35f, height * 0.7f}}};
    b.Lathe(shaft, 8, STEEL, Place(base));
    b.Cone(radius * 0.35f, height * 0.3f, 8, DANGER_RED,
           Place(base + glm::vec3(0, height * 0.7f, 0)));
}

// Five spikes on a round plate: one tall in the middle, four around it.
ArtPiece Spikes() {
    MeshBuilder b;
    b.Cylinder(0.4f, 0.08f, 12, CHARCOAL, Place({0.0f, 0.04f, 0.0f}));
    b.Ring(0.38f, 0.025f, 16, 4, WARNING_YELLOW, Place({0.0f, 0.08f, 0.0f}));
    AddSpike(b, {0.0f, 0.08f, 0.0f}, 0.14f, 0.62f);
    for (int i = 0; i < 4; ++i) {
        const float angle = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        AddSpike(b, {0.22f * std::cos(angle), 0.08f, 0.22f * std::sin(angle)}, 0.1f, 0.4f);
    }
    return BuildPiece("Spikes", b);
}

// A dark block with four studs on each side and on its top, on a steel foot.
ArtPiece SpikedBlock() {
    MeshBuilder b;
    const float half = 0.26f;
    const glm::vec3 middle{0.0f, 0.36f, 0.0f};
    b.BevelBox({0.62f, 0.08f, 0.62f}, 0.02f, STEEL_DARK, Place({0.0f, 0.04f, 0.0f}));
    b.BevelBox(glm::vec3(half * 2.0f), 0.05f, CHARCOAL, Place(middle));
    b.Box({half * 2.0f + 0.02f, 0.08f, half * 2.0f + 0.02f}, WARNING_YELLOW, Place(middle));
    // Each face: the spike's up (+y) turned to the face's outward direction.
    const std::array<glm::vec3, 5> faces{
        {{0, 0, 0}, {0, 0, -90.0f}, {0, 0, 90.0f}, {90.0f, 0, 0}, {-90.0f, 0, 0}}};
    for (const glm::vec3& turn : faces) {
        for (float u : {-0.12f, 0.12f}) {
            for (float v : {-0.12f, 0.12f}) {
                b.Cone(0.07f, 0.17f, 4, STEEL,
                       Place(middle, turn) * Place({u, half, v}, {0, 45.0f, 0}));
            }
        }
    }
    return BuildPiece("Spiked Block", b);
}

// An upright saw blade in a dark housing, its hub painted red.
ArtPiece Saw() {
    MeshBuilder b;
    const glm::vec3 hub{0.0f, 0.5f, 0.0f};
    b.BevelBox({0.56f, 0.14f, 0.26f}, 0.03f, CHARCOAL, Place({0.0f, 0.07f, 0.0f}));
    b.Box({0.6f, 0.03f, 0.28f}, WARNING_YELLOW, Place({0.0f, 0.12f, 0.0f}));
    b.Extrude(SawOutline(14, 0.4f, 0.32f), 0.04f, STEEL, Place(hub));
    b.Ring(0.2f, 0.02f, 20, 4, STEEL_DARK, Place(hub, {90.0f, 0, 0}));
    b.Cylinder(0.09f, 0.1f, 10, DANGER_RED, Place(hub, {90.0f, 0, 0}));
    b.Cylinder(0.03f, 0.12f, 6, STEEL_DARK, Place(hub, {90.0f, 0, 0}));
    return BuildPiece("Saw", b);
}

}  // namespace

const std::vector<ArtPiece>& Obstacles() {
    static const std::vector<ArtPiece> obstacles = {Spikes(), SpikedBlock(), Saw()};
    return obstacles;
}

}  // namespace game::art
