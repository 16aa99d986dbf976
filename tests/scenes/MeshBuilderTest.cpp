// The shapes MeshBuilder makes: closed, wound outward, the volume they should enclose, and
// still outward when a placement mirrors them.
#include "scenes/art/MeshBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "MeshChecks.h"
#include "scenes/art/Outlines.h"

namespace {

using game::art::MeshBuilder;
using game::art::Place;

constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr float PI = glm::pi<float>();

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&, const glm::mat4&)> add;
    float volume;     // enclosed volume at unit placement
    float tolerance;  // relative: faceted shapes hold a little less than the smooth ones
};

const std::array<glm::vec2, 4> VASE{{{0.3f, 0.0f}, {0.5f, 0.4f}, {0.2f, 0.8f}, {0.0f, 1.0f}}};
const std::vector<glm::vec2> HEART = game::art::HeartOutline(1.0f, 48);
const std::vector<glm::vec2> HORSESHOE = game::art::HorseshoeOutline(0.1f, 0.3f, 0.2f, 12);

std::vector<ShapeCase> Shapes() {
    return {
        {"box",
         [](MeshBuilder& b, const glm::mat4& m) {
             b.Box({1, 2, 3}, WHITE, m);
         },
         6.0f, 1e-4f},
        {"bevel box",
         [](MeshBuilder& b, const glm::mat4& m) {
             b.BevelBox({1, 1, 1}, 0.1f, WHITE, m);
         },
         // The cube less its 12 cut edges (prisms 0.8 long) and what its 8 corner cubes lose
         // outside their corner tetrahedra.
         1.0f - 12.0f * 0.8f * 0.005f - 8.0f * 0.001f * (5.0f / 6.0f), 1e-3f},
        {"cylinder",
         [](MeshBuilder& b, const glm::mat4& m) { b.Cylinder(0.5f, 2.0f, 48, WHITE, m); },
         PI * 0.25f * 2.0f, 0.01f},
        {"cone", [](MeshBuilder& b, const glm::mat4& m) { b.Cone(0.5f, 1.0f, 48, WHITE, m); },
         PI * 0.25f / 3.0f, 0.01f},
        {"pyramid", [](MeshBuilder& b, const glm::mat4& m) { b.Cone(1.0f, 3.0f, 4, WHITE, m); },
         2.0f, 1e-3f},
        {"lathe vase", [](MeshBuilder& b, const glm::mat4& m) { b.Lathe(VASE, 32, WHITE, m); },
         0.0f, 0.0f},
        {"icosphere", [](MeshBuilder& b, const glm::mat4& m) { b.Icosphere(1.0f, 2, WHITE, m); },
         4.0f / 3.0f * PI, 0.04f},
        {"ring", [](MeshBuilder& b, const glm::mat4& m) { b.Ring(1.0f, 0.2f, 48, 16, WHITE, m); },
         2.0f * PI * PI * 1.0f * 0.04f, 0.04f},
        {"extruded heart",
         [](MeshBuilder& b, const glm::mat4& m) { b.Extrude(HEART, 0.5f, WHITE, m); },
         game::art::SignedArea(HEART) * 0.5f, 1e-3f},
        {"extruded horseshoe",
         [](MeshBuilder& b, const glm::mat4& m) { b.Extrude(HORSESHOE, 0.2f, WHITE, m); },
         game::art::SignedArea(HORSESHOE) * 0.2f, 1e-3f},
    };
}

TEST(MeshBuilder, EveryShapeIsClosedWellFormedAndFacesOutwardEvenWhenMirrored) {
    const std::array<std::pair<const char*, glm::mat4>, 3> placements{{
        {"as made", glm::mat4(1.0f)},
        {"turned and moved", Place({1, 2, 3}, {30, 45, 60})},
        {"mirrored in x", Place({0, 0, 0}, {}, {-1, 1, 1})},
    }};
    for (const ShapeCase& shape : Shapes()) {
        for (const auto& [how, place] : placements) {
            SCOPED_TRACE(std::string(shape.name) + ", " + how);
            MeshBuilder b;
            shape.add(b, place);
            const engine::Mesh mesh = b.Build(shape.name);
            art_checks::ExpectWellFormed(mesh);
            EXPECT_EQ(art_checks::OpenOrFlippedEdges(mesh), 0);
            const float volume = art_checks::SignedVolume(mesh);
            EXPECT_GT(volume, 0.0f);
            if (shape.volume > 0.0f) {
                EXPECT_NEAR(volume, shape.volume, shape.volume * shape.tolerance);
            }
        }
    }
}

// The plainer record kept for the distance: closed and outward like the full shape, in the
// same box give or take DistantError, never in more triangles.
TEST(MeshBuilder, TheDistantRecordIsTheSameShapeWithinItsError) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        MeshBuilder b;
        shape.add(b, Place({1, 2, 3}, {30, 45, 60}, {2, 2, 2}));
        const engine::Mesh full = b.Build(shape.name);
        const engine::Mesh distant = b.BuildDistant(shape.name);
        art_checks::ExpectWellFormed(distant);
        EXPECT_EQ(art_checks::OpenOrFlippedEdges(distant), 0);
        EXPECT_GT(art_checks::SignedVolume(distant), 0.0f);
        EXPECT_LE(distant.triangles.size(), full.triangles.size());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(distant.LocalBounds().Min()[axis], full.LocalBounds().Min()[axis],
                        b.DistantError() + 1e-4f);
            EXPECT_NEAR(distant.LocalBounds().Max()[axis], full.LocalBounds().Max()[axis],
                        b.DistantError() + 1e-4f);
        }
    }
}

TEST(MeshBuilder, TheDistantRecordDropsBevelsAndHalvesFineRoundsOnly) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        std::size_t distantTriangles;
        float error;
    };
    const std::vector<Case> cases{
        // Twice the size: the error grows with the placement. A plain box's corner stands
        // 2 / sqrt(3) of the bevel out of the bevelled one.
        {"bevel box",
         [](MeshBuilder& b) {
             b.BevelBox({1, 1, 1}, 0.1f, WHITE, Place({}, {}, {2, 2, 2}));
         },
         12, 0.2f * 2.0f / std::sqrt(3.0f)},
        {"plain box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, WHITE);
         },
         12, 0.0f},
        // 24 segments of side and 24 of each cap become 12 and 12.
        {"cylinder", [](MeshBuilder& b) { b.Cylinder(1.0f, 1.0f, 24, WHITE); }, 48,
         1.0f - std::cos(PI / 12.0f)},
        {"pyramid", [](MeshBuilder& b) { b.Cone(1.0f, 3.0f, 4, WHITE); }, 8, 0.0f},
        {"icosphere", [](MeshBuilder& b) { b.Icosphere(1.0f, 1, WHITE); }, 80, 0.0f},
        {"merged bevel box",
         [](MeshBuilder& b) {
             MeshBuilder part;
             part.BevelBox({1, 1, 1}, 0.05f, WHITE);
             b.Merge(part, Place({}, {}, {3, 3, 3}));
         },
         12, 0.15f * 2.0f / std::sqrt(3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.add(b);
        EXPECT_EQ(b.BuildDistant(c.name).triangles.size(), c.distantTriangles * 3);
        EXPECT_NEAR(b.DistantError(), c.error, 1e-5f);
    }
}

TEST(MeshBuilder, TheHalvesOfAFlatFaceShareCornersButFacesDoNot) {
    MeshBuilder b;
    b.Box({1, 2, 3}, WHITE);
    const engine::Mesh mesh = b.Build("box");
    ASSERT_EQ(mesh.triangles.size(), 36u);
    // Four corners a face, not six; and not eight in all, since the faces meeting at a corner
    // light it each by their own normal.
    EXPECT_EQ(mesh.vertices.size(), 24u);
    EXPECT_EQ(art_checks::OpenOrFlippedEdges(mesh), 0);
}

TEST(MeshBuilder, MergeRecolorsAndPlacesTheOtherBuildersTriangles) {
    MeshBuilder part;
    part.Box({1, 1, 1}, WHITE);
    MeshBuilder whole;
    const engine::Color red{1, 0, 0, 1};
    whole.Merge(part, Place({5, 0, 0}), red);
    const engine::Mesh mesh = whole.Build("merged");
    EXPECT_EQ(art_checks::OpenOrFlippedEdges(mesh), 0);
    EXPECT_NEAR(mesh.LocalBounds().center.x, 5.0f, 1e-5f);
    for (const glm::vec4& c : mesh.colors) {
        EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));
    }
}

TEST(Outlines, StraightCornersAreDroppedSoNoSliverIsLeft) {
    // A square with a point in the middle of each side, and a repeated corner.
    const std::vector<glm::vec2> square{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 1}};
    EXPECT_EQ(game::art::WithoutStraightCorners(square),
              (std::vector<glm::vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

// An arc band whose inner circle touches a chord of the outer one: a lazy ear clipper cuts a
// triangle without area there and leaves a crack.
TEST(Outlines, TriangulationCoversConcaveOutlinesExactly) {
    const std::vector<std::pair<const char*, std::vector<glm::vec2>>> outlines{
        {"heart", game::art::HeartOutline(1.0f, 48)},
        {"horseshoe", game::art::HorseshoeOutline(0.1f, 0.3f, 0.2f, 12)},
        {"star", game::art::StarOutline(5, 1.0f, 0.4f)},
        {"saw", game::art::SawOutline(14, 0.4f, 0.32f)},
        {"arc band", game::art::ArcBandOutline(0.5f, 1.0f, -90.0f, 190.0f, 14)},
        {"touching arc band", game::art::ArcBandOutline(0.055f, 0.11f, -90.0f, 190.0f, 14)},
    };
    for (const auto& [name, outline] : outlines) {
        SCOPED_TRACE(name);
        EXPECT_GT(game::art::SignedArea(outline), 0.0f) << "outlines run counter-clockwise";
        EXPECT_EQ(game::art::WithoutStraightCorners(outline).size(), outline.size());
        const auto triangles = game::art::Triangulate(outline);
        EXPECT_EQ(triangles.size(), outline.size() - 2);
        float area = 0.0f;
        for (const auto& t : triangles) {
            const std::array<glm::vec2, 3> tri{outline[t[0]], outline[t[1]], outline[t[2]]};
            const float a = game::art::SignedArea(tri);
            EXPECT_GT(a, 1e-7f) << "no sliver";
            area += a;
        }
        EXPECT_NEAR(area, game::art::SignedArea(outline), 1e-4f);
    }
}

}  // namespace
