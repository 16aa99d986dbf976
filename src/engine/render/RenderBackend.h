#pragma once
// What a renderer backend draws in one frame. The engine's render step collects the frame
// (camera, light, meshes) and the widgets' 2D triangles, then hands them over here.
//
// 2D coordinates are in drawable pixels with the origin at the top left.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Mesh;
class Material;
class Texture;

struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // for sorting transparent items back to front
};

struct FrameSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f};  // the way the light travels
    Color lightColor{1, 1, 1, 1};
    float lightIntensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1};
    // The background: skyBottom at the horizon (and below it), skyTop at the top of the view.
    Color skyTop{0.35f, 0.65f, 0.95f, 1};
    Color skyBottom{0.85f, 0.93f, 1.0f, 1};
    // Geometry fades into skyBottom from fogStart to fogEnd (depth in front of the camera), so
    // what lies beyond fogEnd melts into the horizon.
    float fogStart = 45.0f;
    float fogEnd = 180.0f;
    // Pixel rows at the bottom that the frame's 2D drawing covers opaquely all the way across:
    // the 3D view need not be drawn there.
    int coveredBottomRows = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Size of the drawable area in pixels.
    [[nodiscard]] virtual glm::ivec2 DrawableSize() const = 0;
    virtual void BeginFrame(const FrameSetup& setup) = 0;
    // Opaque items in any order; the backend draws transparent ones after them, back to front.
    virtual void DrawMesh(const DrawItem& item) = 0;
    // Triangles over the 3D view, drawn in call order; texture null means plain colour.
    virtual void Draw2D(const Texture* texture, std::span<const Vertex2D> triangles) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame as RGBA8 rows top to bottom (before it is shown).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual void Present() = 0;
};

}  // namespace engine
