#pragma once
// A surface: a main colour (blended when its alpha is below 1), an optional texture, and
// whether the light shades it. Renderers share a material unless the game asks for its own
// instance (MeshRenderer::GetMaterialInstance) to change a colour on one object only.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Texture;

class Material {
public:
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    bool unlit = false;
    // Colour added regardless of light (glow); rgb used.
    Color emission{0, 0, 0, 1};
    // Blends even at full alpha: for glyphs and particles whose alpha lives in the texture or
    // the vertex colours.
    bool alphaBlend = false;
    // Lit by each triangle's own facing instead of its vertex normals: a sheet whose heights
    // move while its normals stay up still shows its waves.
    bool faceted = false;
    // Mixed by its alpha with the background (the colour the frame is cleared to, which the
    // fog fades into) instead of with whatever lies behind it, so it draws as an opaque
    // surface: for a surface that only ever has the empty background behind it, the water.
    // Blending it over what is drawn costs a software renderer dearly on a large area.
    bool overBackground = false;

    [[nodiscard]] bool IsTransparent() const {
        return alphaBlend || (color.a < 1.0f && !overBackground);
    }
};

}  // namespace engine
