/*
 * Builds the water's surface, a material and a flat mesh, afresh on each call with no state kept
 * between them. The mesh's vertices are laid down with z running fastest, and the triangles find
 * them by that order, so the two loops must change together.
 */
#include "scenes/art/WaterArt.h"

#include <algorithm>

#include "common/Palette.h"

namespace game::art {

std::shared_ptr<engine::Material> WaterMaterial() {
    auto material = std::make_shared<engine::Material>();
    material->name = "Water";
    material->color = palette::WATER;
    material->faceted = true;
    // Nothing but the background lies under the water where the camera looks, so mixing it
    // with the background gives the see-through look without blending half the screen.
    material->overBackground = true;
    return material;
}

std::shared_ptr<engine::Mesh> BuildWaterGrid(int xCells, int zCells, glm::vec2 size) {
    // Must come before the divisions below, which a count of 0 would break.
    xCells = std::max(1, xCells);
    zCells = std::max(1, zCells);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Water Grid";
    for (int i = 0; i <= xCells; ++i) {
        for (int j = 0; j <= zCells; ++j) {
            const glm::vec2 t{static_cast<float>(i) / static_cast<float>(xCells),
                              static_cast<float>(j) / static_cast<float>(zCells)};
            mesh->vertices.emplace_back(t.x * size.x - size.x * 0.5f, 0.0f,
                                        t.y * size.y - size.y * 0.5f);
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uv.push_back(t);
        }
    }
    const auto row = static_cast<uint32_t>(zCells + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(xCells); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(zCells); ++j) {
            const uint32_t k = i * row + j;
            // With 2 by 3 cells row is 4, so cell (1, 2) has k = 6 and gives 11, 10, 6 and 6, 7,
            // 11; both wind counterclockwise seen from above, agreeing with the +y normals.
            mesh->triangles.insert(mesh->triangles.end(),
                                   {k + row + 1, k + row, k, k, k + 1, k + row + 1});
        }
    }
    return mesh;
}

}  // namespace game::art
