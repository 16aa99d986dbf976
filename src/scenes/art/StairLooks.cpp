#include "scenes/art/StairLooks.h"

#include "scenes/art/MeshBuilder.h"
#include "scenes/art/Scatter.h"

namespace game::art {
namespace {

using engine::Color;

constexpr float HALF_X = STAIR_FOOTPRINT.x * 0.5f;
constexpr float HALF_Z = STAIR_FOOTPRINT.z * 0.5f;
constexpr float BOTTOM = -STAIR_FOOTPRINT.y;

// A box between two opposite corners, which keeps the footprint arithmetic readable.
void Span(MeshBuilder& b, glm::vec3 p, glm::vec3 q, Color color, float bevel = 0.0f) {
    b.BevelBox(glm::abs(q - p), bevel, color, Place((p + q) * 0.5f));
}

// Planks across the stair on two beams; each plank a slightly different brown, nailed down.
ArtPiece Wood() {
    MeshBuilder b;
    const Color beam = Color::FromHex(0x7A4A2AFF);
    const Color planks[] = {Color::FromHex(0xC98A4BFF), Color::FromHex(0xB7773FFF),
                            Color::FromHex(0xD49A5AFF), Color::FromHex(0xBF8046FF)};
    const Color nail = Color::FromHex(0x5B4636FF);
    for (float x : {-1.8f, 1.8f}) {
        Span(b, {x - 0.2f, BOTTOM, -HALF_Z}, {x + 0.2f, BOTTOM + 0.22f, HALF_Z}, beam, 0.03f);
    }
    const float depth = STAIR_FOOTPRINT.z / 4.0f;
    for (int i = 0; i < 4; ++i) {
        const float z0 = -HALF_Z + depth * static_cast<float>(i) + 0.025f;
        const float z1 = z0 + depth - 0.05f;
        // Ends are staggered a little, like boards cut by hand; two reach the full width.
        const float inset = (i % 2 == 0) ? 0.0f : 0.08f;
        Span(b, {-HALF_X + inset, BOTTOM + 0.2f, z0}, {HALF_X - 0.08f + inset, -0.01f, z1},
             planks[i], 0.035f);
        for (float x : {-1.8f, 1.8f}) {
            Span(b, {x - 0.04f, -0.02f, (z0 + z1) * 0.5f - 0.04f},
                 {x + 0.04f, 0.0f, (z0 + z1) * 0.5f + 0.04f}, nail);
        }
    }
    return BuildPiece("Wood", b, "Stair ");
}

// A slab paved with ten sandstone tiles, a tuft of moss at the front.
ArtPiece Stone() {
    MeshBuilder b;
    Span(b, {-HALF_X, BOTTOM, -HALF_Z}, {HALF_X, -0.06f, HALF_Z}, Color::FromHex(0x9A8168FF),
         0.06f);
    const Color tiles[] = {Color::FromHex(0xE3CDA4FF), Color::FromHex(0xD6BC90FF),
                           Color::FromHex(0xEDDCBBFF)};
    Scatter scatter(7);
    for (int ix = 0; ix < 5; ++ix) {
        for (int iz = 0; iz < 2; ++iz) {
            const float x = -HALF_X + 0.5f + static_cast<float>(ix);
            const float z = -0.5f + static_cast<float>(iz);
            // Tiles sit a little uneven; the first one is flush with the top of the footprint.
            const float top = (ix + iz == 0) ? 0.0f : -scatter.Range(0.0f, 0.025f);
            Span(b, {x - 0.46f, -0.14f, z - 0.46f}, {x + 0.46f, top, z + 0.46f},
                 tiles[(ix + iz * 2) % 3], 0.04f);
        }
    }
    const Color moss = Color::FromHex(0x79C25BFF);
    for (float x : {-1.7f, 0.9f, 2.1f}) {
        b.Icosphere(0.12f, 1, moss, Place({x, -0.1f, -HALF_Z + 0.06f}, {}, {1.4f, 0.6f, 0.5f}));
    }
    return BuildPiece("Stone", b, "Stair ");
}

// Chocolate sponge, a cream line and pink icing with drips and sprinkles.
ArtPiece Candy() {
    MeshBuilder b;
    Span(b, {-HALF_X, BOTTOM, -HALF_Z + 0.02f}, {HALF_X, -0.2f, HALF_Z - 0.02f},
         Color::FromHex(0x8A4B32FF), 0.04f);
    Span(b, {-HALF_X + 0.01f, -0.21f, -HALF_Z + 0.01f}, {HALF_X - 0.01f, -0.15f, HALF_Z - 0.01f},
         Color::FromHex(0xFFF4E6FF));
    const Color icing = Color::FromHex(0xFF8CC6FF);
    Span(b, {-HALF_X, -0.15f, -HALF_Z}, {HALF_X, -0.01f, HALF_Z}, icing, 0.04f);
    Scatter scatter(3);
    for (float side : {-1.0f, 1.0f}) {
        for (float x = -2.3f; x < 2.4f; x += 0.42f) {
            // Each drip hangs from just under the top of the icing.
            const float drop = scatter.Range(0.08f, 0.14f);
            b.Icosphere(
                0.1f, 1, icing,
                Place({x + scatter.Range(-0.06f, 0.06f), -0.03f - drop, side * (HALF_Z - 0.03f)},
                      {}, {1.0f, drop / 0.1f, 0.3f}));
        }
    }
    const Color sprinkles[] = {Color::FromHex(0xFFFFFFFF), Color::FromHex(0x5BC8FFFF),
                               Color::FromHex(0xFFE15AFF), Color::FromHex(0x7BE07BFF),
                               Color::FromHex(0xB07CFFFF)};
    for (int i = 0; i < 46; ++i) {
        const glm::vec3 at{scatter.Range(-2.35f, 2.35f), -0.015f, scatter.Range(-0.85f, 0.85f)};
        b.Box({0.14f, 0.03f, 0.045f}, sprinkles[i % 5],
              Place(at, {0.0f, scatter.Range(0.0f, 180.0f), 0.0f}));
    }
    return BuildPiece("Candy", b, "Stair ");
}

// A block of clear ice with drifts of snow on its top and icicles hanging from its edges.
ArtPiece Ice() {
    MeshBuilder b;
    const Color ice = Color::FromHex(0x62C3E8FF);
    const Color glaze = Color::FromHex(0x9BE2F7FF);
    const Color snow = Color::FromHex(0xF5FBFFFF);
    constexpr float TOP = -0.03f;
    Span(b, {-HALF_X + 0.02f, -0.34f, -HALF_Z + 0.02f},
         {HALF_X - 0.02f, TOP - 0.04f, HALF_Z - 0.02f}, ice, 0.05f);
    Span(b, {-HALF_X, -0.12f, -HALF_Z}, {HALF_X, TOP, HALF_Z}, glaze, 0.04f);
    Scatter scatter(11);
    // Low drifts (x, z, half length, half width) whose crowns are the top of the footprint.
    const std::array<glm::vec4, 6> drifts{{{-1.9f, -0.5f, 0.45f, 0.3f},
                                           {-1.2f, 0.55f, 0.38f, 0.28f},
                                           {0.3f, -0.55f, 0.42f, 0.26f},
                                           {1.1f, 0.5f, 0.45f, 0.3f},
                                           {1.95f, -0.45f, 0.4f, 0.28f},
                                           {-0.5f, 0.6f, 0.3f, 0.2f}}};
    for (const glm::vec4& d : drifts) {
        b.Icosphere(
            1.0f, 1, snow,
            Place({d.x, TOP, d.y}, {0.0f, scatter.Range(0.0f, 180.0f), 0.0f}, {d.z, -TOP, d.w}));
    }
    for (float side : {-1.0f, 1.0f}) {
        const float top = -0.33f;
        for (int i = 0; i < 7; ++i) {
            // Pointing down; the middle one is the longest and marks the bottom of the footprint.
            const float length = (top - BOTTOM) * (i == 3 ? 1.0f : scatter.Range(0.5f, 0.85f));
            b.Cone(0.07f, length, 5, ice,
                   Place({-2.1f + 0.7f * static_cast<float>(i) + scatter.Range(-0.1f, 0.1f), top,
                          side * (HALF_Z - 0.15f)},
                         {180.0f, 0.0f, 0.0f}));
        }
    }
    const Color shine = Color::FromHex(0xEAF9FFFF);
    for (float x : {-1.6f, 0.4f, 1.9f}) {
        b.Box({0.06f, 0.18f, 0.02f}, shine,
              Place({x, -0.2f, -HALF_Z + 0.02f}, {0.0f, 0.0f, -25.0f}));
    }
    return BuildPiece("Ice", b, "Stair ", 0.08f);
}

// A dark panel with glowing cyan and magenta strips, like a dance floor at night.
ArtPiece Neon() {
    MeshBuilder b;
    const Color cyan = Color::FromHex(0x45F0FFFF);
    const Color magenta = Color::FromHex(0xFF4FD8FF);
    Span(b, {-HALF_X, BOTTOM, -HALF_Z}, {HALF_X, -0.02f, HALF_Z}, Color::FromHex(0x2A2250FF),
         0.05f);
    for (int i = 0; i < 5; ++i) {
        const float x = -HALF_X + 0.5f + static_cast<float>(i);
        Span(b, {x - 0.42f, -0.04f, -0.88f}, {x + 0.42f, -0.01f, 0.88f},
             Color::FromHex(0x3C3173FF));
    }
    Span(b, {-HALF_X + 0.04f, -0.05f, -HALF_Z}, {HALF_X - 0.04f, 0.0f, -HALF_Z + 0.06f}, cyan);
    Span(b, {-HALF_X + 0.04f, -0.05f, HALF_Z - 0.06f}, {HALF_X - 0.04f, 0.0f, HALF_Z}, magenta);
    Span(b, {-HALF_X + 0.04f, -0.33f, -HALF_Z}, {HALF_X - 0.04f, -0.29f, -HALF_Z + 0.02f}, magenta);
    for (float x : {-HALF_X, HALF_X - 0.06f}) {
        Span(b, {x, -0.46f, -HALF_Z + 0.04f}, {x + 0.06f, -0.04f, -HALF_Z + 0.1f}, cyan);
        Span(b, {x, -0.46f, HALF_Z - 0.1f}, {x + 0.06f, -0.04f, HALF_Z - 0.04f}, magenta);
    }
    return BuildPiece("Neon", b, "Stair ", 0.12f);
}

// A block of earth under a thick turf that hangs over its edges, pebbles in the soil.
ArtPiece Grass() {
    MeshBuilder b;
    const Color dirt = Color::FromHex(0x9C6B44FF);
    const Color turf = Color::FromHex(0x6CCB4EFF);
    const Color turfDark = Color::FromHex(0x58B242FF);
    Span(b, {-HALF_X + 0.02f, BOTTOM, -HALF_Z + 0.02f}, {HALF_X - 0.02f, -0.12f, HALF_Z - 0.02f},
         dirt, 0.05f);
    Span(b, {-HALF_X, -0.15f, -HALF_Z}, {HALF_X, -0.01f, HALF_Z}, turf, 0.04f);
    Scatter scatter(5);
    for (float side : {-1.0f, 1.0f}) {
        for (float x = -2.3f; x < 2.35f; x += 0.34f) {
            const float hang = scatter.Range(0.06f, 0.16f);
            Span(b, {x - 0.12f, -0.15f - hang, side * (HALF_Z - 0.03f)},
                 {x + 0.12f, -0.14f, side * HALF_Z}, turf);
        }
        const Color pebbles[] = {Color::FromHex(0x7D5637FF), Color::FromHex(0xB38A63FF)};
        for (int i = 0; i < 5; ++i) {
            b.Icosphere(0.06f, 0, pebbles[i % 2],
                        Place({scatter.Range(-2.2f, 2.2f), scatter.Range(-0.42f, -0.3f),
                               side * (HALF_Z - 0.065f)}));
        }
    }
    for (int i = 0; i < 14; ++i) {
        b.Box({0.16f, 0.02f, 0.16f}, turfDark,
              Place({scatter.Range(-2.3f, 2.3f), -0.01f, scatter.Range(-0.8f, 0.8f)},
                    {0.0f, scatter.Range(0.0f, 90.0f), 0.0f}));
    }
    return BuildPiece("Grass", b, "Stair ");
}

// Lilac moon rock with craters and a few glowing crystals set into its sides.
ArtPiece Moon() {
    MeshBuilder b;
    Span(b, {-HALF_X, BOTTOM, -HALF_Z}, {HALF_X, -0.03f, HALF_Z}, Color::FromHex(0xBDB6DDFF),
         0.08f);
    Scatter scatter(13);
    const Color crater = Color::FromHex(0x8A82B5FF);
    for (int i = 0; i < 9; ++i) {
        const float r = scatter.Range(0.12f, 0.24f);
        // A raised rim around a shallow dip; the rims are the top of the footprint.
        const std::array<glm::vec2, 4> bowl{
            {{r, -0.06f}, {r * 0.75f, 0.0f}, {r * 0.55f, -0.02f}, {0.0f, -0.025f}}};
        b.Lathe(bowl, 8, crater,
                Place({scatter.Range(-2.2f, 2.2f), 0.0f, scatter.Range(-0.75f, 0.75f)}));
    }
    const Color crystal = Color::FromHex(0x7DF9E6FF);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            b.Cone(0.06f, 0.2f, 4, crystal,
                   Place({scatter.Range(-2.2f, 2.2f), -0.3f, side * (HALF_Z - 0.2f)},
                         {side * 70.0f, 0.0f, scatter.Range(-30.0f, 30.0f)}));
        }
    }
    return BuildPiece("Moon", b, "Stair ", 0.05f);
}

}  // namespace

glm::vec3 StairSlotPosition(StairPosition slot) {
    switch (slot) {
        case StairPosition::CENTER:
            return {0.0f, 0.0f, 0.0f};
        case StairPosition::MIDDLE_LEFT:
            return {-1.0f, 0.0f, 0.0f};
        case StairPosition::MIDDLE_RIGHT:
            return {1.0f, 0.0f, 0.0f};
        case StairPosition::CORNER_LEFT:
            return {-2.0f, 0.0f, 0.0f};
        case StairPosition::CORNER_RIGHT:
            return {2.0f, 0.0f, 0.0f};
    }
    return {0.0f, 0.0f, 0.0f};
}

const std::vector<ArtPiece>& StairLooks() {
    static const std::vector<ArtPiece> looks = {Wood(),  Candy(), Ice(), Neon(),
                                                Grass(), Stone(), Moon()};
    return looks;
}

}  // namespace game::art
