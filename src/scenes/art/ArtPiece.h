#pragma once
// One finished piece of procedural art: a mesh and the material to draw it with. Pieces are
// made once and shared; a scene that changes a colour asks its renderer for an instance.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game::art {

class MeshBuilder;

struct ArtPiece {
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
};

// The usual material of a piece: white, so the vertex colours show as they are.
[[nodiscard]] std::shared_ptr<engine::Material> VertexColorMaterial(std::string name,
                                                                    float glow = 0.0f);

// A piece named `name` from what `b` holds; its mesh and material are named with `prefix`
// ("Stair Wood") so a frame dump tells the looks apart. The mesh carries the builder's plainer
// record as its distant stand-in when that saves a good part of the triangles.
[[nodiscard]] ArtPiece BuildPiece(const char* name, const MeshBuilder& b, const char* prefix = "",
                                  float glow = 0.0f);

}  // namespace game::art
