/*
 * Models the pickups from simple solids and extruded outlines, and hands them out by item type.
 * Each builder function collects coloured parts in its own MeshBuilder and turns them into a piece
 * with BuildPiece. Pickups runs the builders once, on its first call, and keeps the results for
 * Pickup to index, so the list order has to follow ItemType.
 */
#include "scenes/art/PickupArt.h"

#include <array>

#include "scenes/art/MeshBuilder.h"
#include "scenes/art/Outlines.h"
#include "common/Palette.h"

namespace game::art {
namespace {

using namespace palette;

// An upright gold coin with a raised rim and a star in its face.
ArtPiece Coin() {
    MeshBuilder b;
    const glm::vec3 middle{0.0f, 0.44f, 0.0f};
    // Ring and disc are made around the y axis; the quarter turn about x stands them upright,
    // facing along z. The star's outline is already in the xy plane.
    b.Ring(0.3f, 0.055f, 24, 6, GOLD_DEEP, Place(middle, {90.0f, 0, 0}));
    b.Cylinder(0.3f, 0.07f, 24, GOLD, Place(middle, {90.0f, 0, 0}));
    // Deeper than the 0.07 disc, so the star stands out from it.
    b.Extrude(StarOutline(5, 0.15f, 0.065f), 0.1f, GOLD_LIGHT, Place(middle));
    return BuildPiece("Coin", b, "", 0.08f);
}

// A cut gem: a pointed pavilion under a flat-topped crown.
ArtPiece BonusGem() {
    MeshBuilder b;
    const std::array<glm::vec2, 2> pavilion{{{0.0f, 0.1f}, {0.3f, 0.42f}}};
    // Profile points are (radius, height). The crown starts at the pavilion's last point and both
    // have 8 sides, so their facets meet.
    const std::array<glm::vec2, 3> crown{{{0.3f, 0.42f}, {0.3f, 0.47f}, {0.17f, 0.6f}}};
    b.Lathe(pavilion, 8, GEM_DEEP);
    b.Lathe(crown, 8, GEM);
    // Runs inward at one height, closing the crown with a flat lid.
    const std::array<glm::vec2, 2> table{{{0.17f, 0.6f}, {0.0f, 0.6f}}};
    b.Lathe(table, 8, GEM_LIGHT);
    return BuildPiece("Bonus Gem", b, "", 0.15f);
}

ArtPiece Heart() {
    MeshBuilder b;
    const glm::vec3 middle{0.0f, 0.42f, 0.0f};
    b.Extrude(HeartOutline(0.62f, 48), 0.28f, HEART, Place(middle));
    for (float side : {-1.0f, 1.0f}) {
        // A flattened highlight on each face: 0.14 is half the heart's depth.
        b.Icosphere(0.06f, 1, HEART_SHINE,
                    Place(middle + glm::vec3(-0.14f, 0.1f, side * 0.14f), {0, 0, 40.0f},
                          {1.4f, 0.8f, 0.3f}));
    }
    return BuildPiece("Heart", b, "", 0.05f);
}

// A red horseshoe magnet, poles up, with steel tips.
ArtPiece Magnet() {
    MeshBuilder b;
    const float legs = 0.14f;
    const glm::vec3 bend{0.0f, 0.34f, 0.0f};
    b.Extrude(HorseshoeOutline(0.1f, 0.26f, legs, 12), 0.18f, MAGNET, Place(bend));
    for (float side : {-1.0f, 1.0f}) {
        // 0.18 is the middle between the radii 0.1 and 0.26, and 0.16 their difference, so each
        // tip matches its leg. Raising it by half its height rests it on the leg's end.
        b.Box({0.16f, 0.13f, 0.18f}, STEEL,
              Place(bend + glm::vec3(side * 0.18f, legs + 0.065f, 0.0f)));
        // Slightly larger than the tip, so the band shows around it.
        b.Box({0.165f, 0.02f, 0.185f}, STEEL_DARK,
              Place(bend + glm::vec3(side * 0.18f, legs + 0.015f, 0.0f)));
    }
    return BuildPiece("Magnet", b);
}

// A question mark: a hooked arc, its stem and its dot, in the xy plane.
MeshBuilder QuestionMark(float depth) {
    MeshBuilder q;
    q.Extrude(ArcBandOutline(0.055f, 0.11f, -90.0f, 190.0f, 14, {0.0f, 0.07f}), depth,
              engine::Color{});
    // Reaches up to -0.01, into the arc's lowest part (-0.04 to 0.015), so hook and stem join.
    q.Box({0.055f, 0.07f, depth}, engine::Color{}, Place({0.0f, -0.045f, 0.0f}));
    q.Box({0.07f, 0.065f, depth}, engine::Color{}, Place({0.0f, -0.145f, 0.0f}));
    return q;
}

// A violet box with a gold question mark on every side.
ArtPiece MysteryBox() {
    MeshBuilder b;
    const float half = 0.3f;
    const glm::vec3 middle{0.0f, 0.33f, 0.0f};
    b.BevelBox(glm::vec3(half * 2.0f), 0.06f, MYSTERY_DEEP, Place(middle));
    const MeshBuilder mark = QuestionMark(0.03f);
    for (int i = 0; i < 4; ++i) {
        const float turn = 90.0f * static_cast<float>(i);
        // Read right to left: out to the -z side first, then turned about the box's middle.
        const glm::mat4 face = Place(middle, {0, turn, 0}) * Place({0, 0, -half});
        b.Box({0.46f, 0.46f, 0.02f}, MYSTERY, face);
        b.Merge(mark, face * Place({0, 0.02f, -0.015f}), WARNING_YELLOW);
    }
    b.Box({0.46f, 0.02f, 0.46f}, MYSTERY, Place(middle + glm::vec3(0, half, 0)));
    return BuildPiece("Mystery Box", b, "", 0.05f);
}

}  // namespace

const std::vector<ArtPiece>& Pickups() {
    static const std::vector<ArtPiece> pickups = {BonusGem(), Coin(), Magnet(), MysteryBox(),
                                                  Heart()};
    return pickups;
}

const ArtPiece& Pickup(ItemType type) {
    // The at() throws std::out_of_range for a type beyond the list.
    return Pickups().at(static_cast<size_t>(type));
}

}  // namespace game::art
