/*
 * Builds a flat grid centred on its origin and makes waves by setting each vertex's height from
 * scrolling noise. Start creates the mesh and gives it to the renderer. Each Update passes the
 * current wave settings to the mesh, then moves the noise offsets on by the frame time. Heights
 * are worked out in the mesh's Refresh, which does nothing unless its due flag is set, so reading
 * the mesh repeatedly costs little.
 */
#include "game/WaterPlaneGenerator.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

// Half a radian: neither the rows nor the columns of any grid line up with the lattice.
constexpr float TURN_COS = 0.87758256f;
// Sine of the same angle as TURN_COS: change both together, or the turn also stretches the noise.
constexpr float TURN_SIN = 0.47942554f;

}  // namespace

// Turns the point before sampling: (1, 0) reads the noise at about (0.878, 0.479). Perlin noise
// has the same value at all lattice points, so a grid that met only those would stay flat.
float WaterNoise(float u, float v) {
    return engine::PerlinNoise(TURN_COS * u - TURN_SIN * v, TURN_SIN * u + TURN_COS * v);
}

void WaterPlaneGenerator::Fields(engine::FieldVisitor& v) {
    // A negative extent would turn the sheet upside down, out of sight.
    v("xSize", xSize, engine::FieldRange{0.01, 1e5});
    v("zSize", zSize, engine::FieldRange{0.01, 1e5});
    // The cap keeps the vertex numbers well inside 32 bits and the per-frame work bounded.
    v("gridSize", gridSize, engine::FieldRange{1, 1024});
    v("streng", streng);
    v("scale", scale);
}

void WaterPlaneGenerator::Start() {
    // The cast is valid because GenerateMesh makes a WaterMesh behind its base pointer; it has to
    // keep doing so.
    mesh = std::static_pointer_cast<WaterMesh>(GenerateMesh());
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->mesh = mesh;
    }
}

void WaterPlaneGenerator::Update() {
    AskForWaves();
    const float step = engine::Time::DeltaTime();
    xOffset += step;
    yOffset += step;
}

std::shared_ptr<engine::Mesh> WaterPlaneGenerator::GenerateMesh() const {
    // Guards the divisions by the cell count when gridSize was set outside the range in Fields.
    const int g = gridSize < 1 ? 1 : gridSize;
    const auto side = static_cast<std::size_t>(g + 1);
    const auto cells = static_cast<float>(g);
    auto grid = std::make_shared<WaterMesh>();
    grid->name = "Water Plane";
    grid->vertices.reserve(side * side);
    grid->normals.reserve(side * side);
    grid->uv.reserve(side * side);
    for (int i = 0; i <= g; ++i) {
        for (int j = 0; j <= g; ++j) {
            const float u = static_cast<float>(i) / cells;
            const float w = static_cast<float>(j) / cells;
            grid->vertices.emplace_back(u * xSize - xSize * 0.5f, 0.0f, w * zSize - zSize * 0.5f);
            grid->normals.emplace_back(0.0f, 1.0f, 0.0f);
            grid->uv.emplace_back(u, w);
        }
    }
    const auto row = static_cast<uint32_t>(g + 1);
    // Leaves out the final row, which has no row after it. With g = 2, row is 3 and last is 6:
    // vertices 0, 1, 3 and 4 start cells, while 2 and 5 are skipped.
    const auto last = static_cast<uint32_t>(g) * row;
    grid->triangles.reserve(static_cast<std::size_t>(g) * static_cast<std::size_t>(g) * 6);
    for (uint32_t k = 0; k < last; ++k) {
        if ((k + 1) % row == 0) {
            continue;  // the last vertex of its row starts no cell
        }
        // Two triangles share the diagonal from k to k + row + 1, wound so that both face up like
        // the normals. For k = 0 and row = 3 they are 4, 3, 0 and 0, 1, 4.
        grid->triangles.insert(grid->triangles.end(),
                               {k + row + 1, k + row, k, k, k + 1, k + row + 1});
    }
    return grid;
}

WaterPlaneGenerator::WaterMesh::Waves WaterPlaneGenerator::CurrentWaves() const {
    return {streng, scale, xOffset, yOffset};
}

// Plain noise, without streng; Refresh multiplies that in.
float WaterPlaneGenerator::WaterMesh::Waves::Height(float x, float z) const {
    return WaterNoise(scale * x + xOffset, scale * z + yOffset);
}

void WaterPlaneGenerator::AskForWaves() {
    if (mesh) {
        mesh->Ask(CurrentWaves());
    }
}

void WaterPlaneGenerator::MakeNoise() {
    AskForWaves();
    if (mesh) {
        mesh->Refresh();
    }
}

// Brings due heights up to date first, so a reader gets the latest waves asked for. Null before
// Start.
std::shared_ptr<engine::Mesh> WaterPlaneGenerator::Mesh() const {
    if (mesh) {
        mesh->Refresh();
    }
    return mesh;
}

void WaterPlaneGenerator::WaterMesh::Refresh() {
    if (!due) {
        return;
    }
    due = false;
    // In place: the arrays keep their room, so a frame of waves allocates nothing.
    for (glm::vec3& vertex : vertices) {
        // Only y is replaced; x and z stay as the grid laid them, so heights do not build up from
        // frame to frame.
        vertex.y = waves.Height(vertex.x, vertex.z) * waves.streng;
    }
    MarkChanged();
}

float WaterPlaneGenerator::CalculateHeight(float x, float y) const {
    return CurrentWaves().Height(x, y);
}

void WaterPlaneGenerator::Report(nlohmann::json& out) const {
    nlohmann::json& water = out["water"];
    water["gridSize"] = gridSize;
    water["vertices"] = mesh ? mesh->vertices.size() : 0;
    // Three indices make a triangle: a gridSize of 2 has 24 indices and reports 8.
    water["triangles"] = mesh ? mesh->triangles.size() / 3 : 0;
    const auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    const engine::Color color =
        renderer && renderer->material ? renderer->material->color : engine::Color{};
    water["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace game
