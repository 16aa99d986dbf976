/*
 * Turns a string into a mesh of textured quads, centred vertically on the object. RenderWorld
 * holds the component while it is enabled; Refresh creates the mesh and material on first use,
 * updates texture and colour on each call, and calls Rebuild when the text, size or face differs
 * from what was last built.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TextMesh::Refresh() {
    if (!state.mesh) {
        state.mesh = std::make_shared<Mesh>();
        state.mesh->name = gameObject().name + " text";
        state.material = std::make_shared<Material>();
        state.material->name = state.mesh->name;
        state.material->unlit = true;
        state.material->alphaBlend = true;
    }
    const Font& font = Font::Get(bold);
    state.material->texture = font.Atlas();
    state.material->color = color;
    // builtSize starts at -1, outside the field's range of 0 to 1000, so the first Refresh builds
    // even an empty text.
    if (state.builtText != text || state.builtSize != characterSize || state.builtBold != bold) {
        Rebuild(font);
    }
}

void TextMesh::Rebuild(const Font& font) {
    state.builtText = text;
    state.builtSize = characterSize;
    state.builtBold = bold;
    state.glyphs.clear();
    font.Layout(text, characterSize, 0.5f, state.glyphs);

    // Layout runs y-down from the first baseline; centre the block of lines on the object.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    const float top = -font.Ascent(characterSize);
    // The count is of line breaks, so one line gives 0. With ascent 0.4 and descent 0.1, top is
    // -0.4, bottom 0.1 and middle -0.15.
    const float bottom = lines * font.LineHeight(characterSize) + font.Descent(characterSize);
    const float middle = (top + bottom) * 0.5f;

    Mesh& mesh = *state.mesh;
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.triangles.clear();
    for (const GlyphQuad& g : state.glyphs) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const float left = g.min.x;
        const float right = g.max.x;
        // Subtracting from middle flips y to point up: with middle -0.15, a glyph from -0.4 to 0.1
        // ends up between 0.25 and -0.25.
        const float upper = middle - g.min.y;
        const float lower = middle - g.max.y;
        // Bottom-left, top-left, top-right, bottom-right: the front faces the camera (-z).
        mesh.vertices.insert(
            mesh.vertices.end(),
            {{left, lower, 0.0f}, {left, upper, 0.0f}, {right, upper, 0.0f}, {right, lower, 0.0f}});
        // Same corner order as the vertices; the lower corners take uvMax.y because the layout's y
        // runs down.
        mesh.uv.insert(mesh.uv.end(), {{g.uvMin.x, g.uvMax.y},
                                       {g.uvMin.x, g.uvMin.y},
                                       {g.uvMax.x, g.uvMin.y},
                                       {g.uvMax.x, g.uvMax.y}});
        mesh.normals.insert(mesh.normals.end(), 4, glm::vec3(0.0f, 0.0f, -1.0f));
        // Two triangles share the diagonal from bottom-left to top-right; the second glyph, with
        // base 4, gets 4, 5, 6 and 4, 6, 7.
        for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.triangles.push_back(base + index);
        }
    }
    mesh.MarkChanged();
}

void TextMesh::Fields(FieldVisitor& v) {
    v("text", text);
    v("color", color);
    v("characterSize", characterSize, FieldRange{0, 1000});
    v("bold", bold);
}

void TextMesh::OnEnable() {
    RenderWorld::Of(*this).Add(*this);
}

void TextMesh::OnDisable() {
    RenderWorld::Of(*this).Remove(*this);
}

}  // namespace engine
