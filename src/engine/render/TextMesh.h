#pragma once
// TextMesh: text in world space, centred on its object and drawn turned toward the camera
// (floating "+3" scores). `color` tints the glyphs and may be faded through its alpha; lines
// are split at '\n'. The font is DejaVu Sans (Font::Get), regular or bold.
//
// The glyph mesh is rebuilt only when the text, the size or the face changes; a colour change
// only touches the material. The renderer calls Refresh each frame; a copy made by Instantiate
// gets a mesh and material of its own, so copies showing different texts never clash.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class TextMesh final : public ComponentT<TextMesh> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 0.5f;  // world units from the lowest descender to the highest ascender
    bool bold = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings the mesh and material up to date with text, size, face and colour.
    void Refresh();
    // Null until the first Refresh.
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return state.mesh; }
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return state.material; }

private:
    // What was built for the current text; a copy starts with none of it.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }

        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<GlyphQuad> glyphs;
        std::string builtText;
        float builtSize = -1.0f;
        bool builtBold = false;
    };

    void Rebuild(const Font& font);

    State state;
};

}  // namespace engine
