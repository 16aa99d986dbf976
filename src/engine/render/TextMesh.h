#pragma once
// TextMesh: a line of text in world space, centred on its object, drawn facing the camera
// (floating "+3" scores). `color` multiplies the glyphs and may be faded through its alpha.
// The glyph mesh is rebuilt only when the text or the size changes.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class TextMesh : public ComponentT<TextMesh> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 0.5f;  // world units of the font's line height
    bool bold = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings the mesh and material up to date with text, size and colour.
    void Refresh();
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return material; }

private:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::string builtText;
    float builtSize = -1.0f;
};

}  // namespace engine
