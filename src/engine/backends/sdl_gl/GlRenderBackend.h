#pragma once
// The OpenGL renderer: draws the frames RenderWorld hands over into a GlWindow.
//
// A frame: the colour and depth cleared, the colour to the bottom sky colour (the depth only,
// when the sky covers the whole screen); the sky above the horizon, a gradient from the bottom
// colour at the horizon to the top colour, drawn by the 2D program as 2D is (see Set2DDepth);
// opaque meshes over it with depth test and back faces culled (front faces run clockwise on screen,
// see Mesh.h), gathered and drawn nearest first by shader variant, so hidden fragments are skipped
// rather than shaded; transparent meshes after them, from the farthest to the nearest, blended and
// without writing depth (but in the first frame, see DrawQueued); then the 2D triangles over it all
// in call order. Meshes are lit by the frame's directional light and ambient colour and fade into
// the bottom sky colour over the frame's fog distances (depth along the view), so far geometry
// melts into the horizon. Texture coordinates have v = 0 at the top row.
//
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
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
    // nullptr, with `error` set, when the 2D shaders do not build on this context; a mesh
    // shader that does not build is told when first needed.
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
    // Mesh programs built so far (for tests of what a first frame needs).
    [[nodiscard]] std::size_t BuiltMeshPrograms() const;

private:
    enum class Phase { Idle, Scene, Overlay };
    // Lighting of a mesh variant (see GlShaders.h).
    enum class Lighting { Vertex, Fragment, Face };
    // Lighting x textured or not, then the plainest with the fog at the corners too, blended
    // and opaque.
    static constexpr std::size_t VARIANT_COUNT = 8;
    static constexpr std::size_t FOG_PER_VERTEX = 6;
    static constexpr std::size_t FOG_PER_VERTEX_OPAQUE = 7;

    struct MeshUniforms {
        GLint draw, texture, cameraPosition;
        GLint lightDirection, lightColor, ambient, fogColor, fog;
    };
    struct MeshVariant {
        GlProgram program;
        MeshUniforms uniforms{};
        bool failed = false;
        // The frame whose values the program holds.
        uint64_t frame = 0;
    };
    // An item ready to draw: its GPU copy, texture and variant worked out.
    struct Queued {
        DrawItem item;
        const GlMeshBuffers* gpu = nullptr;
        GLuint texture = 0;
        uint8_t variant = 0;
    };
    // GL state as last set in this frame; -1 or ~0 when unknown.
    struct State {
        GLuint program = ~0u;
        GLuint vao = ~0u;
        GLuint texture = ~0u;
        int blend = -1;
        int depthWrite = -1;
        int depthTest = -1;
        int cull = -1;
        int scissor = -1;
        GLenum frontFace = 0;
        GLenum depthFunc = 0;
    };

    explicit GlRenderBackend(GlWindow& window) : window(window) {}
    bool Init(std::string& error);
    bool BuildVariant(std::size_t index, std::string& error);
    [[nodiscard]] static std::size_t VariantIndex(Lighting lighting, bool textured);
    // The variant, or the general one where it does not build; nullptr where neither does.
    MeshVariant* UseVariant(std::size_t index);
    bool Prepare(const DrawItem& item, Queued& out);
    void FlushOpaque();
    // The sky first, then the opaque meshes queued so far; once a frame.
    void DrawSkyOnce();
    void DrawSky();
    void EnterOverlay();
    void UseOverlayProgram();
    void DrawTriangles2D(std::span<const Vertex2D> triangles);
    void FlushTransparent();
    void DrawQueued(const Queued& queued, bool blended);
    GLuint TextureId(const Texture* texture);

    void UseProgram(GLuint id);
    void BindVao(GLuint id);
    void BindTexture(GLuint id);
    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetDepthTest(bool on);
    void SetCull(bool on);
    void SetDepthFunc(GLenum func);
    // The depth state of the sky and the 2D: nothing turned away, nothing written.
    void Set2DDepth();
    // The scissor that keeps the 3D view out of FrameSetup::coveredBottomRows.
    void SetSceneScissor(bool on);
    void SetFrontFace(GLenum face);

    GlWindow& window;
    std::array<MeshVariant, VARIANT_COUNT> variants;
    // The 2D program, which also draws the sky: every 2D draw samples a texture (the white
    // one when it has none), so a software rasterizer builds one pipeline for all of them.
    struct OverlayProgram {
        GlProgram program;
        GLint screenSize = -1;
        // The frame whose screen size the program holds (none yet).
        uint64_t frame = ~uint64_t{0};
    } overlay;
    std::vector<Vertex2D> skyStrip;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0;
    GLuint overlayVbo = 0;
    GLuint whiteTexture = 0;
    GlMeshCache meshes;
    GlTextureCache textures;

    FrameSetup setup;
    uint64_t frameNumber = 0;
    // Of the frame's view, worked out once at its start.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::ivec2 frameSize{0};
    Phase phase = Phase::Idle;
    State state;
    std::vector<Queued> opaque;
    std::vector<Queued> transparent;
    bool skyDrawn = false;
    bool frameFinished = false;
    // Signalled once the previous frame has been drawn.
    GLsync previousFrame = nullptr;
};

}  // namespace engine
