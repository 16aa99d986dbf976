#include "scenes/art/ArtPiece.h"

#include "scenes/art/MeshBuilder.h"

namespace game::art {

std::shared_ptr<engine::Material> VertexColorMaterial(std::string name, float glow) {
    auto material = std::make_shared<engine::Material>();
    material->name = std::move(name);
    material->emission = engine::Color{glow, glow, glow, 1.0f};
    return material;
}

ArtPiece BuildPiece(const char* name, const MeshBuilder& b, const char* prefix, float glow) {
    const std::string full = std::string(prefix) + name;
    return {name, b.BuildShared(full), VertexColorMaterial(full, glow)};
}

}  // namespace game::art
