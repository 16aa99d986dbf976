// The water sheet: the grid's numbering, texture coordinates and winding, and heights that
// follow the noise as its offsets grow with game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/WaterPlaneGenerator.h"
#include "support/GameplaySceneFixture.h"
#include "support/TestWorld.h"

namespace {

using game::WaterPlaneGenerator;
using testing_support::FRAME;
using testing_support::TestWorld;

struct GridCase {
    int gridSize;
    std::vector<uint32_t> triangles;
};

TEST(WaterPlaneGenerator, SmallGridsAreNumberedRowByRowWithTheirTrianglesInOrder) {
    const GridCase cases[] = {
        {1, {3, 2, 0, 0, 1, 3}},
        {2, {4, 3, 0, 0, 1, 4, 5, 4, 1, 1, 2, 5, 7, 6, 3, 3, 4, 7, 8, 7, 4, 4, 5, 8}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.gridSize);
        WaterPlaneGenerator water;
        water.gridSize = c.gridSize;
        water.xSize = 8.0f;
        water.zSize = 4.0f;
        const auto mesh = water.GenerateMesh();
        EXPECT_EQ(mesh->triangles, c.triangles);
        const int side = c.gridSize + 1;
        ASSERT_EQ(mesh->vertices.size(), static_cast<std::size_t>(side * side));
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        const float g = static_cast<float>(c.gridSize);
        for (int i = 0; i <= c.gridSize; ++i) {
            for (int j = 0; j <= c.gridSize; ++j) {
                const auto k = static_cast<std::size_t>(i * side + j);
                // i runs along x, j along z, centred on the object.
                EXPECT_EQ(mesh->vertices[k],
                          glm::vec3(i / g * 8.0f - 4.0f, 0.0f, j / g * 4.0f - 2.0f))
                    << i << "," << j;
                EXPECT_EQ(mesh->uv[k], glm::vec2(i / g, j / g)) << i << "," << j;
                EXPECT_EQ(mesh->normals[k], glm::vec3(0.0f, 1.0f, 0.0f));
            }
        }
    }
}

TEST(WaterPlaneGenerator, EveryTriangleRunsClockwiseSeenFromAbove) {
    WaterPlaneGenerator water;  // the construction defaults
    const auto mesh = water.GenerateMesh();
    EXPECT_EQ(mesh->vertices.size(), 289u);
    ASSERT_EQ(mesh->triangles.size(), 512u * 3u);
    EXPECT_EQ(mesh->vertices[1] - mesh->vertices[0], glm::vec3(0.0f, 0.0f, 1.5625f));
    EXPECT_EQ(mesh->vertices[17] - mesh->vertices[0], glm::vec3(2.5f, 0.0f, 0.0f));
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const glm::vec3 a = mesh->vertices[mesh->triangles[t]];
        const glm::vec3 b = mesh->vertices[mesh->triangles[t + 1]];
        const glm::vec3 c = mesh->vertices[mesh->triangles[t + 2]];
        // With +x to the right and +z away, clockwise from above is a face pointing up, the
        // front face the renderer draws.
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3;
    }
}

struct WaterWorld {
    WaterWorld() {
        engine::GameObject& object = world->CreateObject("Water");
        renderer = &object.AddComponent<engine::MeshRenderer>();
        water = &object.AddComponent<WaterPlaneGenerator>();
        water->gridSize = 4;
        water->xSize = 10.0f;
        water->zSize = 6.0f;
        water->scale = 0.37f;
        water->streng = 3.0f;
    }
    // Heights the noise gives every vertex for the offsets the frame started with.
    void ExpectHeights(float offset, const char* when) const {
        const auto& vertices = water->Mesh()->vertices;
        for (const glm::vec3& v : vertices) {
            const float expected = game::WaterNoise(0.37f * v.x + offset, 0.37f * v.z + offset);
            ASSERT_FLOAT_EQ(v.y, expected * 3.0f) << when << " at " << v.x << "," << v.z;
        }
    }
    TestWorld world;
    engine::MeshRenderer* renderer = nullptr;
    WaterPlaneGenerator* water = nullptr;
};

TEST(WaterPlaneGenerator, TheFirstFrameBuildsTheGridForItsRendererWithBothOffsetsAtZero) {
    WaterWorld w;
    EXPECT_EQ(w.water->Mesh(), nullptr);
    w.world.Step();
    ASSERT_NE(w.water->Mesh(), nullptr);
    EXPECT_EQ(w.renderer->mesh, w.water->Mesh());
    w.ExpectHeights(0.0f, "first frame");
    EXPECT_FLOAT_EQ(w.water->xOffset, FRAME);
    EXPECT_FLOAT_EQ(w.water->yOffset, FRAME);
}

TEST(WaterPlaneGenerator, HeightsFollowTheNoiseDriftingWithGameTime) {
    WaterWorld w;
    w.world.Step();
    const auto flat = w.water->GenerateMesh();
    std::vector<float> firstHeights;
    for (const glm::vec3& v : w.water->Mesh()->vertices) {
        firstHeights.push_back(v.y);
    }
    for (int frame = 1; frame <= 90; ++frame) {
        const uint64_t version = w.water->Mesh()->Version();
        const float offset = w.water->xOffset;
        w.world.Step();
        EXPECT_GT(w.water->Mesh()->Version(), version) << "frame " << frame;
        if (frame == 30 || frame == 90) {
            w.ExpectHeights(offset, frame == 30 ? "after half a second" : "after 1.5 s");
        }
    }
    EXPECT_NEAR(w.water->xOffset, 91 * FRAME, 1e-4f);
    EXPECT_FLOAT_EQ(w.water->yOffset, w.water->xOffset);
    // Only the heights move: x, z, normals and texture coordinates are those of the flat grid.
    const auto& mesh = *w.water->Mesh();
    int moved = 0;
    for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
        EXPECT_EQ(mesh.vertices[k].x, flat->vertices[k].x);
        EXPECT_EQ(mesh.vertices[k].z, flat->vertices[k].z);
        EXPECT_EQ(mesh.normals[k], flat->normals[k]);
        EXPECT_EQ(mesh.uv[k], flat->uv[k]);
        moved += mesh.vertices[k].y != firstHeights[k] ? 1 : 0;
    }
    EXPECT_GT(moved, static_cast<int>(mesh.vertices.size()) / 2);
}

// The heights are worked out when the grid is read: frames that draw nothing pay no noise, and
// a drawn frame carries the waves of its own Update, as when they were made in the Update.
TEST(WaterPlaneGenerator, TheWavesAreMadeWhenTheGridIsReadFromTheOffsetsOfTheLastUpdate) {
    for (const auto drawing :
         {engine::HeadlessDrawing::SetupOnly, engine::HeadlessDrawing::Record}) {
        const bool drawn = drawing == engine::HeadlessDrawing::Record;
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        WaterWorld w;
        engine::HeadlessHooks hooks({720, 1280}, drawing);
        w.world->SetHooks(&hooks);
        engine::GameObject& eye = w.world->CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetLocalPosition(glm::vec3(0.0f, 5.0f, -12.0f));
        eye.AddComponent<engine::Camera>();
        w.renderer->material = std::make_shared<engine::Material>();
        w.world.Step();
        const std::shared_ptr<engine::Mesh> grid = w.renderer->mesh;
        ASSERT_NE(grid, nullptr);
        const uint64_t version = grid->Version();
        float offset = 0.0f;
        for (int frame = 0; frame < 20; ++frame) {
            offset = w.water->xOffset;
            w.world.Step();
        }
        // Read as the renderer reads it, without asking the component.
        EXPECT_EQ(grid->Version(), drawn ? version + 20 : version);
        if (drawn) {
            const glm::vec3 v = grid->vertices[7];
            EXPECT_FLOAT_EQ(v.y,
                            3.0f * game::WaterNoise(0.37f * v.x + offset, 0.37f * v.z + offset));
        }
        // Asked for, the grid has the waves of the last Update either way.
        w.ExpectHeights(offset, "after 21 frames");
        EXPECT_EQ(grid->Version(), version + (drawn ? 20 : 1));
        w.world->SetHooks(nullptr);
    }
}

// The scene's grid has cells a whole number of lattice cells wide: read square to the grid, the
// noise flattened a whole row of vertices once a second into a straight seam across the waves.
// Over a few seconds around the whole ones, every row and every column keeps waves along it.
TEST(WaterPlaneGenerator, NoRowOrColumnOfTheSceneWaterLiesFlatAtAnyTime) {
    testing_support::GameplayScene scene;
    scene.Start();
    auto* water = scene.Find("Water").GetComponent<WaterPlaneGenerator>();
    ASSERT_NE(water, nullptr);
    const int side = water->gridSize + 1;
    for (int step = 0; step <= 24; ++step) {
        const float t = 14.0f + 0.125f * static_cast<float>(step);
        water->xOffset = water->yOffset = t;
        water->MakeNoise();
        const auto& vertices = water->Mesh()->vertices;
        // The spread of the heights along a line of vertices, against the whole sheet's.
        const auto spread = [&](int first, int stride) {
            float low = vertices[first].y;
            float high = low;
            for (int k = 0; k < side; ++k) {
                const float y = vertices[first + k * stride].y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            return high - low;
        };
        float whole = 0.0f;
        for (int i = 0; i < side; ++i) {
            whole = std::max(whole, spread(i * side, 1));
        }
        for (int line = 0; line < side; ++line) {
            EXPECT_GT(spread(line, side), 0.3f * whole) << "row " << line << " at " << t << " s";
            EXPECT_GT(spread(line * side, 1), 0.3f * whole)
                << "column " << line << " at " << t << " s";
        }
    }
}

TEST(WaterPlaneGenerator, TheGameplayWaterIsASquareGridOfTheSceneData) {
    testing_support::GameplayScene scene;
    scene.Start();
    const auto* water = scene.Find("Water").GetComponent<WaterPlaneGenerator>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->Mesh(), nullptr);
    const auto side = static_cast<std::size_t>(water->gridSize + 1);
    EXPECT_EQ(water->Mesh()->vertices.size(), side * side);
    EXPECT_EQ(water->Mesh()->triangles.size(),
              static_cast<std::size_t>(6 * water->gridSize * water->gridSize));
    // Modest for a software renderer, which draws it every frame.
    EXPECT_LE(water->Mesh()->vertices.size(), 4096u);
}

}  // namespace
