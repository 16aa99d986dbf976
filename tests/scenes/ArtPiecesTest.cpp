// The finished pieces: well-formed and outward, the sizes the scenes rely on, and a roster
// whose bodies and stairs a player can tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeshChecks.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/ObstacleArt.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"
#include "scenes/art/WaterArt.h"

namespace {

using game::art::ArtPiece;

// Measures the art meshes against what the scenes rely on: closed outward shapes, size limits, one
// stair footprint, plainer distant meshes, slot positions and the water grid. AllPieces gathers
// pointers into the lists of bodies, stairs, pickups and obstacles, not copies, so rules common to
// them run over one list, while narrower rules take a single list. Sizes come from local bounds
// with y up, and pickups and obstacles have the stair top at y = 0.
std::vector<const ArtPiece*> AllPieces() {
    std::vector<const ArtPiece*> all;
    for (const auto* list : {&game::art::CharacterBodies(), &game::art::StairLooks(),
                             &game::art::Pickups(), &game::art::Obstacles()}) {
        for (const ArtPiece& piece : *list) {
            all.push_back(&piece);
        }
    }
    return all;
}

TEST(ArtPieces, EveryPieceIsWellFormedClosedAndFacesOutward) {
    for (const ArtPiece* piece : AllPieces()) {
        SCOPED_TRACE(piece->name);
        // Asserted, not expected, because the checks below dereference both pointers.
        ASSERT_TRUE(piece->mesh);
        ASSERT_TRUE(piece->material);
        art_checks::ExpectWellFormed(*piece->mesh);
        EXPECT_EQ(art_checks::OpenOrFlippedEdges(*piece->mesh), 0);
        // The edge check alone would pass a closed mesh whose triangles are all reversed, since
        // its edges still agree with each other. Such a mesh has a negative signed volume, so both
        // checks are needed.
        EXPECT_GT(art_checks::SignedVolume(*piece->mesh), 0.0f);
        EXPECT_FALSE(piece->material->IsTransparent()) << "solid pieces draw in the opaque pass";
    }
}

TEST(ArtPieces, EveryCharacterHasItsOwnStairLook) {
    // Only the counts are compared, so a body added without a stair look fails here.
    EXPECT_GE(game::art::CharacterBodies().size(), 6u);
    EXPECT_EQ(game::art::StairLooks().size(), game::art::CharacterBodies().size());
}

TEST(ArtPieces, BodiesAreAboutOneUnitAndCentredSoTheHopTumbleTurnsThemInPlace) {
    for (const ArtPiece& body : game::art::CharacterBodies()) {
        SCOPED_TRACE(body.name);
        const engine::Bounds bounds = body.mesh->LocalBounds();
        // A turn about the origin swings a body whose box is off centre, so the centre may lie at
        // most 0.2 away. The longest side must fall between 0.75 and 1.35.
        EXPECT_LT(glm::length(bounds.center), 0.2f);
        const glm::vec3 size = bounds.Size();
        EXPECT_GT(std::max({size.x, size.y, size.z}), 0.75f);
        EXPECT_LT(std::max({size.x, size.y, size.z}), 1.35f);
    }
}

// Two pieces read as different when their overall colours are far apart or their silhouettes
// (the sizes of their boxes) are.
void ExpectPairwiseDifferent(const std::vector<ArtPiece>& pieces, float colorGap, float sizeGap,
                             bool topOnly) {
    // The top the player sees: faces turned up within a few hundredths of the highest point.
    auto colorOf = [&](const ArtPiece& p) {
        // Measured down from each piece's own highest point. A normal with y above 0.7 leans less
        // than about 46 degrees from straight up, which leaves out the side faces.
        const float top = p.mesh->LocalBounds().Max().y - 0.06f;
        return topOnly ? art_checks::MeanColor(
                             *p.mesh,
                             [&](glm::vec3 at, glm::vec3 n) { return n.y > 0.7f && at.y > top; })
                       : art_checks::MeanColor(*p.mesh);
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a piece with itself.
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            SCOPED_TRACE(pieces[i].name + " vs " + pieces[j].name);
            EXPECT_NE(pieces[i].name, pieces[j].name);
            const float color = glm::length(colorOf(pieces[i]) - colorOf(pieces[j]));
            const float size = glm::length(pieces[i].mesh->LocalBounds().Size() -
                                           pieces[j].mesh->LocalBounds().Size());
            // One clear difference is enough: two bodies of like colour pass if their boxes differ
            // by more than sizeGap.
            EXPECT_TRUE(color > colorGap || size > sizeGap)
                << "colour distance " << color << ", size distance " << size;
        }
    }
}

TEST(ArtPieces, TheBodiesDifferFromEachOther) {
    ExpectPairwiseDifferent(game::art::CharacterBodies(), 0.2f, 0.25f, false);
}

TEST(ArtPieces, TheStairLooksDifferFromEachOtherOnTheTopThePlayerSees) {
    // No box differs by 1e9, so size can never count here and colour alone must tell the looks
    // apart. Every look has the same footprint, so size would not help anyway.
    ExpectPairwiseDifferent(game::art::StairLooks(), 0.2f, 1e9f, true);
}

// The path, the landing ray and the slots are laid out once for every look.
TEST(ArtPieces, EveryStairLookFillsTheSameFootprint) {
    for (const ArtPiece& look : game::art::StairLooks()) {
        SCOPED_TRACE(look.name);
        const engine::Bounds bounds = look.mesh->LocalBounds();
        for (int axis = 0; axis < 3; ++axis) {
            // Size and centre are checked on each axis, because a box of the right size could
            // still sit off the path.
            EXPECT_NEAR(bounds.Size()[axis], game::art::STAIR_FOOTPRINT[axis], 0.011f);
            EXPECT_NEAR(bounds.center[axis], game::art::STAIR_CENTER[axis], 0.011f);
        }
    }
}

// Far away a piece may be drawn from its plainer record: the same closed shape in the same
// box, in clearly fewer triangles. The wooden stair everyone starts with, bevelled all over,
// must have one.
TEST(ArtPieces, DistantStandInsAreTheSameShapeInFewerTriangles) {
    for (const ArtPiece* piece : AllPieces()) {
        SCOPED_TRACE(piece->name);
        const engine::Mesh& mesh = *piece->mesh;
        // A distant mesh is optional, so a piece without one is skipped. Only the first stair look
        // must have one, as checked after the loop.
        if (!mesh.distant) {
            continue;
        }
        const engine::Mesh& distant = *mesh.distant;
        art_checks::ExpectWellFormed(distant);
        EXPECT_EQ(art_checks::OpenOrFlippedEdges(distant), 0);
        // At most 80 percent of the triangles, in whole numbers: a mesh with 300 indices (100
        // triangles) allows a distant one of up to 240 (80 triangles), as 2400 <= 2400.
        EXPECT_LE(distant.triangles.size() * 10, mesh.triangles.size() * 8);
        EXPECT_GT(mesh.distantError, 0.0f);
        const engine::Bounds near = mesh.LocalBounds();
        const engine::Bounds far = distant.LocalBounds();
        for (int axis = 0; axis < 3; ++axis) {
            // No side of the box may move further than the error the mesh declares. The extra 1e-4
            // allows for rounding.
            EXPECT_NEAR(far.Min()[axis], near.Min()[axis], mesh.distantError + 1e-4f);
            EXPECT_NEAR(far.Max()[axis], near.Max()[axis], mesh.distantError + 1e-4f);
        }
    }
    EXPECT_TRUE(game::art::StairLooks().front().mesh->distant);
}

TEST(ArtPieces, StairSlotsLieOnTheTopFaceOneUnitApart) {
    using game::StairPosition;
    const std::vector<std::pair<StairPosition, float>> slots{{StairPosition::CORNER_LEFT, -2.0f},
                                                             {StairPosition::MIDDLE_LEFT, -1.0f},
                                                             {StairPosition::CENTER, 0.0f},
                                                             {StairPosition::MIDDLE_RIGHT, 1.0f},
                                                             {StairPosition::CORNER_RIGHT, 2.0f}};
    for (const auto& [slot, x] : slots) {
        // Exact comparison works because these whole numbers have no rounding in a float.
        EXPECT_EQ(game::art::StairSlotPosition(slot), glm::vec3(x, 0.0f, 0.0f));
    }
}

TEST(ArtPieces, PickupsAreIndexedByItemTypeAndStandOnTheStairTop) {
    using game::ItemType;
    // Each type is paired with its name by hand, so reordering the enum or the pickup list without
    // the other fails on the name.
    const std::vector<std::pair<ItemType, std::string>> kinds{
        {ItemType::Bonus_Score, "Bonus Gem"},
        {ItemType::Coin, "Coin"},
        {ItemType::Magnet, "Magnet"},
        {ItemType::Mystery_Box, "Mystery Box"},
        {ItemType::Heart, "Heart"}};
    for (const auto& [type, name] : kinds) {
        const ArtPiece& pickup = game::art::Pickup(type);
        SCOPED_TRACE(name);
        EXPECT_EQ(pickup.name, name);
        const engine::Bounds bounds = pickup.mesh->LocalBounds();
        // A pickup may hover up to 0.15 above the stair but hardly sink into it. A width under 0.9
        // leaves room between slots one unit apart.
        EXPECT_GE(bounds.Min().y, -0.01f);
        EXPECT_LT(bounds.Min().y, 0.15f);
        EXPECT_LT(bounds.Max().y, 0.9f);
        EXPECT_LT(std::max(bounds.Size().x, bounds.Size().z), 0.9f) << "fits its slot";
    }
}

TEST(ArtPieces, ObstaclesStandOnTheStairTopAndFitASlot) {
    ASSERT_GE(game::art::Obstacles().size(), 2u);
    for (const ArtPiece& obstacle : game::art::Obstacles()) {
        SCOPED_TRACE(obstacle.name);
        const engine::Bounds bounds = obstacle.mesh->LocalBounds();
        // Stricter than for pickups: an obstacle must touch the stair top, within 0.01 either way.
        EXPECT_NEAR(bounds.Min().y, 0.0f, 0.01f);
        EXPECT_LT(std::max(bounds.Size().x, bounds.Size().z), 0.9f);
    }
}

TEST(WaterArt, TheMaterialIsSeeThroughFacetedBlueAndNewForEachWater) {
    const auto water = game::art::WaterMaterial();
    // See-through against the background, and so drawn in the opaque pass.
    EXPECT_TRUE(water->overBackground);
    EXPECT_FALSE(water->IsTransparent());
    EXPECT_TRUE(water->faceted);
    EXPECT_GT(water->color.b, water->color.r);
    EXPECT_GT(water->color.a, 0.5f);
    // Each water's colour is its own to change.
    EXPECT_NE(game::art::WaterMaterial(), water);
}

// Cells along each side, with the index list expected for that grid.
struct GridCase {
    int cells;
    std::vector<uint32_t> triangles;
};

TEST(WaterArt, TheGridIsNumberedRowByRowAndEveryCellFacesUp) {
    // Numbers run along z first, then step in x, so a grid of n cells has n + 1 vertices in a row.
    // With n = 2 the first cell has corners 0, 1, 3 and 4, split into triangles 4, 3, 0 and 0, 1,
    // 4.
    const std::vector<GridCase> cases{
        {1, {3, 2, 0, 0, 1, 3}},
        {2, {4, 3, 0, 0, 1, 4, 5, 4, 1, 1, 2, 5, 7, 6, 3, 3, 4, 7, 8, 7, 4, 4, 5, 8}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.cells);
        const auto grid = game::art::BuildWaterGrid(c.cells, c.cells, {40.0f, 25.0f});
        EXPECT_EQ(grid->triangles, c.triangles);
        EXPECT_EQ(grid->vertices.size(), static_cast<size_t>((c.cells + 1) * (c.cells + 1)));
    }
    const auto grid = game::art::BuildWaterGrid(16, 16, {40.0f, 25.0f});
    art_checks::ExpectWellFormed(*grid, /*flat=*/true);
    // 16 * 16 cells of two triangles each make 512, with three indices apiece.
    EXPECT_EQ(grid->triangles.size(), 512u * 3u);
    // The grid is centred on the origin, so x starts at -40 / 2 = -20. Vertex 1 is one step of 25
    // / 16 = 1.5625 along z, at -10.9375.
    EXPECT_EQ(grid->vertices[1], glm::vec3(-20.0f, 0.0f, -12.5f + 25.0f / 16.0f));
    for (size_t t = 0; t < grid->triangles.size(); t += 3) {
        const glm::vec3 a = grid->vertices[grid->triangles[t]];
        // The order of the two edges matters: swapping them, or any two indices of a triangle,
        // turns the normal down.
        const glm::vec3 n = glm::cross(grid->vertices[grid->triangles[t + 1]] - a,
                                       grid->vertices[grid->triangles[t + 2]] - a);
        ASSERT_GT(n.y, 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
