#pragma once
// The water: a see-through blue material and a flat grid to lay it on. Both are made per water
// object: its heights are animated and its colour may change during play.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game::art {

// A new water material, lit facet by facet so that moving waves show; each call makes its own,
// so a colour change never outlives the scene that made it.
[[nodiscard]] std::shared_ptr<engine::Material> WaterMaterial();

// A flat grid of xCells by zCells cells, `size` across (x, z), centred on the origin, facing up.
// Vertex (i, j) (i along x, j along z) has index i * (zCells + 1) + j, normal +y and texture
// coordinate (i / xCells, j / zCells); every cell is two triangles. Counts below 1 give 1.
[[nodiscard]] std::shared_ptr<engine::Mesh> BuildWaterGrid(int xCells, int zCells, glm::vec2 size);

}  // namespace game::art
