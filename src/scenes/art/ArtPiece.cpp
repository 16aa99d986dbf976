#include "scenes/art/ArtPiece.h"

namespace game::art {

std::shared_ptr<engine::Material> VertexColorMaterial(std::string name, float glow) {
    auto material = std::make_shared<engine::Material>();
    material->name = std::move(name);
    material->emission = engine::Color{glow, glow, glow, 1.0f};
    return material;
}

}  // namespace game::art
