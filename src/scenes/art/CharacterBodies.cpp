/*
 * Models seven characters out of simple coloured solids and keeps them as one shared list. Each
 * builder function fills a fresh MeshBuilder with overlapping parts, then BuildPiece turns the
 * result into a named mesh and material. The faces look towards negative z, and paired parts come
 * from a loop over side -1 and 1 that mirrors x. The list is filled on first use, and its order
 * matters to the roster, which numbers the characters by it and pairs them with the stair looks by
 * index.
 */
#include "scenes/art/CharacterBodies.h"

#include <array>

#include "scenes/art/Eyes.h"
#include "scenes/art/MeshBuilder.h"
#include "common/Palette.h"

namespace game::art {
namespace {

using engine::Color;

// Places two flattened spheres mirrored about x = 0, so `center` describes one cheek and its z
// should lie on the face's surface. The depth scale of 0.3 keeps them nearly flat: for Cubey a
// radius of 0.07 stands out only 0.021 from the face at z -0.45.
void AddCheeks(MeshBuilder& b, glm::vec3 center, float radius) {
    for (float side : {-1.0f, 1.0f}) {
        b.Icosphere(radius, 1, palette::CHEEK,
                    Place({center.x * side, center.y, center.z}, {}, {1.2f, 0.7f, 0.3f}));
    }
}

// An orange cube with a sprout on top: the hopper everyone starts with.
ArtPiece Cubey() {
    MeshBuilder b;
    b.BevelBox({0.9f, 0.9f, 0.9f}, 0.12f, Color::FromHex(0xFF9A3CFF));
    AddEyes(b, {0.19f, 0.1f, -0.45f}, 0.12f);
    AddCheeks(b, {0.32f, -0.1f, -0.45f}, 0.07f);
    b.BevelBox({0.14f, 0.05f, 0.04f}, 0.015f, palette::EYE_DARK, Place({0.0f, -0.14f, -0.45f}));
    const Color leaf = Color::FromHex(0x5CCB5FFF);
    b.Cylinder(0.025f, 0.12f, 5, leaf, Place({0.0f, 0.5f, 0.0f}));
    b.Icosphere(0.09f, 1, leaf, Place({0.09f, 0.56f, 0.0f}, {0, 0, -30.0f}, {1.4f, 0.45f, 0.8f}));
    b.Icosphere(0.07f, 1, leaf, Place({-0.07f, 0.55f, 0.0f}, {0, 0, 30.0f}, {1.4f, 0.45f, 0.8f}));
    // The piece itself keeps the plain name "Cubey", from which the roster makes the object name
    // "Character Cubey"; the prefix goes only into the mesh and material names. Renaming a piece
    // therefore also renames its object, which the services' data refers to by name.
    return BuildPiece("Cubey", b, "Body ");
}

// A round jelly, squashed a little by its own weight, with a shine on its top.
ArtPiece Blob() {
    MeshBuilder b;
    b.Icosphere(0.5f, 2, Color::FromHex(0x5FE3A9FF),
                Place({0, -0.05f, 0}, {}, {1.06f, 0.86f, 1.0f}));
    // The shine is a pale solid of its own, on one side only, so it stays in place on the body
    // however the light falls.
    b.Icosphere(0.1f, 1, Color::FromHex(0xC9FFE6FF),
                Place({-0.22f, 0.24f, -0.3f}, {-35.0f, 0, 30.0f}, {1.3f, 0.6f, 0.5f}));
    AddEyes(b, {0.17f, 0.03f, -0.42f}, 0.13f);
    b.Icosphere(0.06f, 1, palette::EYE_DARK, Place({0.0f, -0.17f, -0.44f}, {}, {1.2f, 0.8f, 0.5f}));
    AddCheeks(b, {0.31f, -0.14f, -0.38f}, 0.06f);
    return BuildPiece("Blob", b, "Body ");
}

// An egg-shaped penguin with a white belly, a beak and two flippers.
ArtPiece Penguin() {
    MeshBuilder b;
    const Color navy = Color::FromHex(0x2E3D63FF);
    const Color white = Color::FromHex(0xF6F8FBFF);
    const Color orange = Color::FromHex(0xFFA43AFF);
    // Each point is a radius and a height, going from bottom to top. The first and last radius are
    // 0, which closes the egg at both ends.
    const std::array<glm::vec2, 8> egg{{{0.0f, -0.48f},
                                        {0.28f, -0.44f},
                                        {0.39f, -0.25f},
                                        {0.41f, 0.0f},
                                        {0.37f, 0.2f},
                                        {0.28f, 0.37f},
                                        {0.13f, 0.47f},
                                        {0.0f, 0.5f}}};
    b.Lathe(egg, 12, navy);
    // The belly reaches just through the egg: its front is at z -0.24 - 0.3 * 0.6 = -0.42, while
    // the egg's radius at that height is about 0.4. A little less depth and the white would vanish
    // inside the navy.
    b.Icosphere(0.3f, 1, white, Place({0.0f, -0.12f, -0.24f}, {}, {0.95f, 1.15f, 0.6f}));
    b.Icosphere(0.2f, 1, white, Place({0.0f, 0.2f, -0.26f}, {}, {1.35f, 0.85f, 0.6f}));
    b.Cone(0.08f, 0.17f, 6, orange, Place({0.0f, 0.12f, -0.37f}, {-90.0f, 0, 0}));
    for (float side : {-1.0f, 1.0f}) {
        b.BevelBox({0.16f, 0.06f, 0.22f}, 0.02f, orange, Place({side * 0.15f, -0.48f, -0.1f}));
        b.Icosphere(0.2f, 1, navy,
                    Place({side * 0.4f, -0.05f, 0.0f}, {0, 0, side * 20.0f}, {0.35f, 1.2f, 0.7f}));
    }
    AddEyes(b, {0.12f, 0.26f, -0.33f}, 0.075f);
    AddCheeks(b, {0.22f, 0.1f, -0.32f}, 0.045f);
    return BuildPiece("Penguin", b, "Body ");
}

// A boxy robot: a visor with glowing eyes, ear bolts and an antenna.
ArtPiece Robot() {
    MeshBuilder b;
    const Color plate = Color::FromHex(0xA7BCD6FF);
    const Color plateDark = Color::FromHex(0x7990ADFF);
    const Color glow = Color::FromHex(0x5CF2FFFF);
    b.BevelBox({0.78f, 0.56f, 0.66f}, 0.07f, plate, Place({0.0f, 0.1f, 0.0f}));
    // The face is layered by depth. The head's front is at z -0.33, the visor's at -0.35 and the
    // eyes' at -0.37, so each layer stands 0.02 proud of the one behind and no two faces share a
    // plane, which would flicker.
    b.BevelBox({0.62f, 0.28f, 0.06f}, 0.03f, Color::FromHex(0x22304AFF),
               Place({0.0f, 0.13f, -0.32f}));
    for (float side : {-1.0f, 1.0f}) {
        // The glow is only a bright vertex colour: BuildPiece is called without its glow argument,
        // so the material's emission stays 0.
        b.BevelBox({0.13f, 0.11f, 0.04f}, 0.02f, glow, Place({side * 0.14f, 0.14f, -0.35f}));
        b.Cylinder(0.09f, 0.08f, 8, Color::FromHex(0xFF9A3CFF),
                   Place({side * 0.42f, 0.1f, 0.0f}, {0, 0, 90.0f}));
        b.BevelBox({0.12f, 0.12f, 0.24f}, 0.03f, plateDark, Place({side * 0.14f, -0.42f, 0.0f}));
    }
    b.BevelBox({0.54f, 0.24f, 0.48f}, 0.05f, plateDark, Place({0.0f, -0.27f, 0.0f}));
    b.Cylinder(0.05f, 0.03f, 8, Color::FromHex(0xFF5A5FFF),
               Place({0.0f, -0.25f, -0.25f}, {90.0f, 0, 0}));
    b.Box({0.18f, 0.035f, 0.02f}, palette::EYE_DARK, Place({0.0f, -0.04f, -0.335f}));
    b.Cylinder(0.02f, 0.14f, 5, palette::STEEL_DARK, Place({0.0f, 0.44f, 0.0f}));
    b.Icosphere(0.065f, 1, Color::FromHex(0xFF5A5FFF), Place({0.0f, 0.53f, 0.0f}));
    return BuildPiece("Robot", b, "Body ");
}

// A round fox with pointed ears, a white muzzle and a bushy tail.
ArtPiece Fox() {
    MeshBuilder b;
    const Color fur = Color::FromHex(0xFF8A3DFF);
    const Color cream = Color::FromHex(0xFFF1E0FF);
    const Color dark = Color::FromHex(0x4A3228FF);
    b.Icosphere(0.42f, 2, fur, Place({0.0f, -0.04f, 0.0f}, {}, {1.0f, 0.95f, 1.02f}));
    b.Icosphere(0.24f, 1, cream, Place({0.0f, -0.2f, -0.26f}, {}, {1.2f, 0.8f, 0.7f}));
    b.Cone(0.13f, 0.2f, 8, cream, Place({0.0f, -0.1f, -0.35f}, {-90.0f, 0, 0}, {1.2f, 1.0f, 0.8f}));
    b.Icosphere(0.045f, 1, dark, Place({0.0f, -0.1f, -0.55f}));
    for (float side : {-1.0f, 1.0f}) {
        b.Cone(0.14f, 0.3f, 4, fur, Place({side * 0.2f, 0.26f, 0.02f}, {0, 45.0f, side * -18.0f}));
        // The dark tip has to follow the ear's tilt. It sits 0.055 further out and 0.17 higher
        // than the ear, a lean of about 18 degrees, so a change to the tilt means moving this
        // point too.
        b.Cone(0.06f, 0.13f, 4, dark,
               Place({side * 0.255f, 0.43f, 0.02f}, {0, 45.0f, side * -18.0f}));
        b.BevelBox({0.12f, 0.08f, 0.16f}, 0.03f, dark, Place({side * 0.17f, -0.43f, -0.1f}));
    }
    // The tail has no mirrored twin: it sits behind the body and to one side, and the cream tip
    // below repeats its rotation so that both point the same way.
    b.Icosphere(0.2f, 1, fur, Place({0.16f, -0.1f, 0.4f}, {-45.0f, -30.0f, 0}, {0.8f, 0.8f, 1.4f}));
    b.Icosphere(0.12f, 1, cream,
                Place({0.25f, 0.08f, 0.55f}, {-45.0f, -30.0f, 0}, {1.0f, 1.0f, 1.2f}));
    AddEyes(b, {0.15f, 0.08f, -0.36f}, 0.075f);
    return BuildPiece("Fox", b, "Body ");
}

// A friendly ghost with a scalloped hem, little arms and a surprised mouth.
ArtPiece Ghost() {
    MeshBuilder b;
    const Color sheet = Color::FromHex(0xEFEAFFFF);
    const std::array<glm::vec2, 7> dome{{{0.38f, -0.36f},
                                         {0.41f, -0.1f},
                                         {0.4f, 0.12f},
                                         {0.33f, 0.32f},
                                         {0.2f, 0.45f},
                                         {0.07f, 0.5f},
                                         {0.0f, 0.51f}}};
    b.Lathe(dome, 12, sheet);
    // Eight cones turned upside down make the scallops, 45 degrees apart on a circle of radius
    // 0.3. The extra 22.5 degrees puts a gap, not a point, straight in front: the front is at 270
    // degrees, between the cones at 247.5 and 292.5.
    for (int i = 0; i < 8; ++i) {
        const float angle = 45.0f * static_cast<float>(i) + 22.5f;
        const float rad = glm::radians(angle);
        b.Cone(0.12f, 0.14f, 6, sheet,
               Place({0.3f * std::cos(rad), -0.35f, 0.3f * std::sin(rad)}, {180.0f, 0, 0}));
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Icosphere(0.12f, 1, sheet,
                    Place({side * 0.42f, 0.0f, -0.05f}, {0, 0, side * -35.0f}, {0.6f, 1.2f, 0.7f}));
    }
    AddDotEyes(b, {0.14f, 0.14f, -0.38f}, {0.07f, 0.1f});
    b.Icosphere(0.06f, 1, Color::FromHex(0x5A4A7AFF),
                Place({0.0f, -0.05f, -0.4f}, {}, {0.9f, 1.2f, 0.5f}));
    AddCheeks(b, {0.25f, 0.0f, -0.33f}, 0.05f);
    return BuildPiece("Ghost", b, "Body ");
}

// A little green alien on a flying saucer, one big eye and two antennae.
ArtPiece Alien() {
    MeshBuilder b;
    const Color skin = Color::FromHex(0x8EE05AFF);
    b.Ring(0.36f, 0.08f, 16, 6, palette::STEEL, Place({0.0f, -0.32f, 0.0f}));
    b.Cylinder(0.36f, 0.05f, 16, palette::STEEL_DARK, Place({0.0f, -0.32f, 0.0f}));
    b.Icosphere(0.14f, 1, Color::FromHex(0xFFD23CFF),
                Place({0.0f, -0.42f, 0.0f}, {}, {1.6f, 0.5f, 1.6f}));
    b.Icosphere(0.36f, 2, skin, Place({0.0f, 0.02f, 0.0f}, {}, {1.0f, 0.95f, 0.92f}));
    // White, pupil and glint each reach further forward than the last, to about z -0.358, -0.381
    // and -0.41, with the skin's front at about -0.331. Moving or flattening one of them can bury
    // it in its neighbour.
    b.Icosphere(0.15f, 1, palette::EYE_WHITE,
                Place({0.0f, 0.06f, -0.29f}, {}, {1.0f, 1.0f, 0.45f}));
    b.Icosphere(0.09f, 1, palette::EYE_DARK, Place({0.0f, 0.05f, -0.345f}, {}, {1.0f, 1.0f, 0.4f}));
    b.Icosphere(0.03f, 0, palette::EYE_WHITE, Place({0.03f, 0.09f, -0.38f}));
    b.Box({0.12f, 0.03f, 0.03f}, Color::FromHex(0x3E7A2EFF), Place({0.0f, -0.15f, -0.32f}));
    for (float side : {-1.0f, 1.0f}) {
        b.Cylinder(0.018f, 0.22f, 5, skin,
                   Place({side * 0.13f, 0.42f, 0.0f}, {0, 0, side * -20.0f}));
        b.Icosphere(0.05f, 1, Color::FromHex(0xFFD23CFF), Place({side * 0.17f, 0.53f, 0.0f}));
    }
    return BuildPiece("Alien", b, "Body ");
}

}  // namespace

// The order is part of the contract: an entry's index becomes the character's sequence number and
// selects its stair look. The roster stops at the shorter of the two lists, so a body added here
// without a matching stair look is not placed.
const std::vector<ArtPiece>& CharacterBodies() {
    // Built once, on the first call; the language makes a second thread wait until the list is
    // complete. Later calls return the same meshes and materials, so a change made through one of
    // these pointers shows wherever the piece is used.
    static const std::vector<ArtPiece> bodies = {Cubey(), Blob(),  Penguin(), Robot(),
                                                 Fox(),   Ghost(), Alien()};
    return bodies;
}

}  // namespace game::art
