#pragma once
// The OpenGL renderer: draws the frames RenderWorld hands over into a GlWindow.
//
// A frame: opaque meshes as they come, with depth test and back faces culled (front faces run
// clockwise on screen, see Mesh.h); the sky wherever they left the background free, the bottom
// colour from the horizon down and a gradient to the top colour above it; transparent meshes
// after them, from the farthest to the nearest, blended and without writing depth; then the 2D
// triangles over it all in call order. Meshes are lit by the frame's directional light and
// ambient colour and fade into the bottom sky colour over the frame's fog distances (depth along
// the view), so far
// geometry melts into the horizon. Texture coordinates have v = 0 at the top row.
//
// ReadPixels gives the finished frame until Present shows it. Present lets at most one frame
// be drawing while the next is prepared: some drivers (SDL's offscreen one, software ones)
// return from the swap at once, and frames queued without a bound would pile up memory and
// input latency. The window's context must be current whenever the backend is used, and the
// backend must go before its window.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/GlProgram.h"
#include "engine/backends/sdl_gl/GlResourceCache.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlWindow;

class GlRenderBackend final : public RenderBackend {
public:
    // nullptr, with `error` set, when the shaders do not build on this context.
    [[nodiscard]] static std::unique_ptr<GlRenderBackend> Create(GlWindow& window,
                                                                 std::string& error);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    [[nodiscard]] glm::ivec2 DrawableSize() const override;
    void BeginFrame(const FrameSetup& setup) override;
    void DrawMesh(const DrawItem& item) override;
    void Draw2D(const Texture* texture, std::span<const Vertex2D> triangles) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Present() override;
    // Waits until every frame handed over has been drawn.
    void Finish();

    // GPU copies held now (for tests of their release).
    [[nodiscard]] std::size_t CachedMeshCount() const { return meshes.Size(); }
    [[nodiscard]] std::size_t CachedTextureCount() const { return textures.Size(); }

private:
    enum class Phase { Idle, Scene, Overlay };

    explicit GlRenderBackend(GlWindow& window) : window(window) {}
    bool Init(std::string& error);
    void DrawSkyOnce();
    void EnterScene();
    void EnterOverlay();
    void FlushTransparent();
    void DrawItemNow(const DrawItem& item, bool transparent);
    void BindTexture(const Texture* texture);

    GlWindow& window;
    GlProgram meshProgram;
    GlProgram skyProgram;
    GlProgram overlayProgram;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0;
    GLuint overlayVbo = 0;
    GLuint whiteTexture = 0;
    GlMeshCache meshes;
    GlTextureCache textures;

    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, emission, unlit, texture;
        GLint cameraPosition, lightDirection, lightColor, ambient, fogColor, fogRange;
        GLint cameraForward;
    } mesh{};
    struct SkyUniforms {
        GLint top, bottom, horizon;
    } sky{};
    struct OverlayUniforms {
        GLint screenSize, texture;
    } overlay{};

    FrameSetup setup;
    // Of the frame's view, worked out once at its start.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
    glm::ivec2 frameSize{0};
    Phase phase = Phase::Idle;
    std::vector<DrawItem> transparent;
    bool skyDrawn = false;
    bool frameFinished = false;
    // Signalled once the previous frame has been drawn.
    GLsync previousFrame = nullptr;
};

}  // namespace engine
