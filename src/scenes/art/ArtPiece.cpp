#include "scenes/art/ArtPiece.h"

#include <cstddef>

#include "scenes/art/MeshBuilder.h"

namespace game::art {

std::shared_ptr<engine::Material> VertexColorMaterial(std::string name, float glow) {
    auto material = std::make_shared<engine::Material>();
    material->name = std::move(name);
    material->emission = engine::Color{glow, glow, glow, 1.0f};
    return material;
}

namespace {

// The plainer record goes along when it saves a good part of the triangles; otherwise the
// distant mesh would only cost its memory.
constexpr std::size_t DISTANT_MOST_PERCENT = 80;

}  // namespace

ArtPiece BuildPiece(const char* name, const MeshBuilder& b, const char* prefix, float glow) {
    const std::string full = std::string(prefix) + name;
    auto mesh = b.BuildShared(full);
    auto distant = std::make_shared<engine::Mesh>(b.BuildDistant(full + " Distant"));
    if (!distant->triangles.empty() &&
        distant->triangles.size() * 100 <= mesh->triangles.size() * DISTANT_MOST_PERCENT) {
        mesh->distant = std::move(distant);
        mesh->distantError = b.DistantError();
    }
    return {name, std::move(mesh), VertexColorMaterial(full, glow)};
}

}  // namespace game::art
