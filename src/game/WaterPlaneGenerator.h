#pragma once
// WaterPlaneGenerator: the sheet of water under the staircase. At its first frame it builds a
// flat grid of gridSize by gridSize cells, xSize by zSize across and centred on its object, and
// hands it to the object's MeshRenderer; every frame after that it lifts each vertex by Perlin
// noise (WaterNoise) drifting with game time, so the waves roll diagonally through the noise
// field.
//
// Vertex (i, j) of the grid (i along local x, j along local z) has index i * (gridSize + 1) + j,
// normal +y and texture coordinate (i / gridSize, j / gridSize). Only the heights change after
// the grid is built; the normals stay up (the water's material lights each triangle by its own
// facing, which is what shows the waves).
//
// The heights of a frame are worked out when the grid is next read (drawn, measured, or asked
// for through Mesh()), from the offsets that frame's Update saw: a frame nobody draws (a
// headless run) costs no noise, and a drawn frame shows exactly the waves of its Update.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace game {

// The water's noise: two-dimensional Perlin noise, about 0 to 1, read on a lattice turned
// against the grid. Square to it, a grid whose cells are whole lattice cells wide (the scene's
// is: 4 units at a scale of 0.5 are 2) puts a whole row of vertices on lattice points once a
// second, where the noise is the same everywhere: a flat, straight seam across the waves.
// Turned, a row crosses the lattice at ever-different places.
[[nodiscard]] float WaterNoise(float u, float v);

class WaterPlaneGenerator : public engine::ComponentT<WaterPlaneGenerator> {
public:
    // Scene-set values.
    float xSize = 40.0f;  // extent along local x
    float zSize = 25.0f;  // extent along local z
    int gridSize = 16;    // cells along each side, at least 1
    float streng = 2.0f;  // height of the waves
    float scale = 5.0f;   // from vertex coordinates to noise coordinates
    // Noise offsets; both grow by the game time of every frame, from 0 at each scene load.
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    // A new flat grid mesh; its cells are two triangles each, both clockwise seen from above.
    [[nodiscard]] std::shared_ptr<engine::Mesh> GenerateMesh() const;
    // Sets every vertex height of the grid from the noise at its x and z, now.
    void MakeNoise();
    // The unscaled height, about 0 to 1, at a vertex's local x and z (y here).
    [[nodiscard]] float CalculateHeight(float x, float y) const;

    // The grid this water animates, with the heights of the last Update (empty before its
    // first frame).
    [[nodiscard]] std::shared_ptr<engine::Mesh> Mesh() const;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void Report(nlohmann::json& out) const override;

private:
    // The grid, which lifts its vertices when it is read after an Update asked for new waves.
    class WaterMesh final : public engine::Mesh {
    public:
        // What the heights are made from: the values of the Update that asked for them.
        struct Waves {
            float streng = 0.0f;
            float scale = 0.0f;
            float xOffset = 0.0f;
            float yOffset = 0.0f;
            // The unscaled height, about 0 to 1, at a vertex's local x and z.
            [[nodiscard]] float Height(float x, float z) const;
        };
        void Ask(const Waves& next) {
            waves = next;
            due = true;
        }
        void Refresh() override;

    private:
        Waves waves;
        bool due = false;
    };
    [[nodiscard]] WaterMesh::Waves CurrentWaves() const;
    void AskForWaves();

    std::shared_ptr<WaterMesh> mesh;
};

}  // namespace game
