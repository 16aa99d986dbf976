#include "engine/backends/sdl_gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/sdl_gl/GlShaders.h"
#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

void SetRgb(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

void OverlayAttribute(GLuint slot, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offset));
}

// The largest part of the fog's depth range a mesh may span along the view and still have its
// fog worked out at its corners: the fog squared then strays from the true curve inside a
// triangle by less than a hundredth of the way to the fog colour.
constexpr float FOG_PER_VERTEX_SHARE = 0.2f;

// Fog at the corners is the same to the eye when no triangle spans much of the fog's depth
// range: the fog then differs little between a triangle's corners. A mesh short along the view
// has short triangles; a long one (the water) may still be made of short ones.
bool FogFitsCorners(const GlMeshBuffers& gpu, const DrawItem& item, glm::vec3 viewForward,
                    float fogRange) {
    const float most = FOG_PER_VERTEX_SHARE * fogRange;
    const glm::vec3 across = glm::abs(viewForward);
    const Bounds bounds = TransformBounds(item.mesh->LocalBounds(), item.model);
    if (2.0f * glm::dot(across, bounds.extents) <= most) {
        return true;
    }
    // Any triangle's box, placed, fits in the box the placement makes of the largest spans.
    const glm::mat3 linear(item.model);
    const glm::mat3 magnitude(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    return glm::dot(across, magnitude * gpu.triangleSpan) <= most;
}

// A surface mixed with the background by its alpha draws opaque; blending it (a texture's or
// the vertex colours' alpha) keeps it among the see-through ones.
bool OverBackground(const Material& material) {
    return material.overBackground && !material.IsTransparent();
}

// Normals follow the inverse transpose, so stretched stairs still light correctly; a matrix
// squashed flat has none, and its own upper part is the best guess.
glm::mat3 NormalMatrix(const glm::mat3& model, float determinant) {
    return std::abs(determinant) > 1e-12f ? glm::inverseTranspose(model) : model;
}

// The way the view looks, in world space: from the middle of the near plane to the middle of
// the far plane (+z without a usable projection).
glm::vec3 ViewForward(const glm::mat4& viewProjection) {
    const glm::mat4 unproject = glm::inverse(viewProjection);
    const glm::vec4 nearPoint = unproject * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f);
    const glm::vec4 farPoint = unproject * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    if (std::abs(nearPoint.w) < 1e-12f || std::abs(farPoint.w) < 1e-12f) {
        return {0.0f, 0.0f, 1.0f};
    }
    const glm::vec3 forward = glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
    const float length = glm::length(forward);
    return length > 0.0f ? forward / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Device y of the horizon: where the view's forward, levelled, lands on the screen. A view
// straight up or down has no horizon on screen: the gradient then spans the whole screen (up)
// or the bottom colour fills it (down). The view is taken to have no roll.
float HorizonHeight(const glm::mat4& viewProjection, glm::vec3 forward) {
    const glm::vec3 level(forward.x, 0.0f, forward.z);
    if (glm::dot(level, level) < 1e-8f) {
        return forward.y > 0.0f ? -1.0f : 1.0f;
    }
    const glm::vec4 clip = viewProjection * glm::vec4(level, 0.0f);
    return clip.w > 1e-6f ? clip.y / clip.w : -1.0f;
}

// The screen is opaque whatever alpha the drawable happens to keep. A pixel at a time as one
// word, which the compiler turns into wide stores (a byte every fourth one it does not).
void MakeOpaque(std::vector<uint8_t>& rgba) {
    const uint8_t opaqueBytes[4] = {0, 0, 0, 255};
    uint32_t alpha = 0;
    std::memcpy(&alpha, opaqueBytes, sizeof alpha);
    for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, rgba.data() + i, sizeof pixel);
        pixel |= alpha;
        std::memcpy(rgba.data() + i, &pixel, sizeof pixel);
    }
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlWindow& window, std::string& error) {
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(window));
    if (!backend->Init(error)) {
        return nullptr;
    }
    return backend;
}

std::size_t GlRenderBackend::VariantIndex(Lighting lighting, bool textured) {
    return static_cast<std::size_t>(lighting) * 2 + (textured ? 1 : 0);
}

bool GlRenderBackend::BuildVariant(std::size_t index, std::string& error) {
    static constexpr std::array<const char*, VARIANT_COUNT> DEFINES = {
        "",
        "#define TEXTURED\n",
        "#define LIGHT_PER_FRAGMENT\n",
        "#define LIGHT_PER_FRAGMENT\n#define TEXTURED\n",
        "#define LIGHT_PER_FRAGMENT\n#define FACE_NORMALS\n",
        "#define LIGHT_PER_FRAGMENT\n#define FACE_NORMALS\n#define TEXTURED\n",
        "#define FOG_PER_VERTEX\n",
        "#define FOG_PER_VERTEX\n#define OPAQUE\n",
    };
    MeshVariant& variant = variants[index];
    if (!variant.program.Build(window.IsGles(), gl_shaders::MESH_VERTEX, gl_shaders::MESH_FRAGMENT,
                               error, DEFINES[index])) {
        variant.failed = true;
        return false;
    }
    const GlProgram& m = variant.program;
    variant.uniforms = {m.Uniform("uDraw"),           m.Uniform("uTexture"),
                        m.Uniform("uCameraPosition"), m.Uniform("uLightDirection"),
                        m.Uniform("uLightColor"),     m.Uniform("uAmbient"),
                        m.Uniform("uFogColor"),       m.Uniform("uFog")};
    UseProgram(m.Id());
    glUniform1i(variant.uniforms.texture, 0);
    return true;
}

bool GlRenderBackend::Init(std::string& error) {
    const bool gles = window.IsGles();
    // The mesh variants are built when first needed, the one that can draw anything included:
    // the first frame seldom needs it, and a start waits for every program built before it.
    if (!overlay.program.Build(gles, gl_shaders::OVERLAY_VERTEX, gl_shaders::OVERLAY_FRAGMENT,
                               error)) {
        error = "the renderer's shaders do not build here: " + error;
        return false;
    }
    overlay.screenSize = overlay.program.Uniform("uScreenSize");
    overlay.program.Use();
    glUniform1i(overlay.program.Uniform("uTexture"), 0);

    // The sky makes its triangles from vertex numbers, but a core context still wants a VAO.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    OverlayAttribute(gl_shaders::OVERLAY_POSITION, 2, offsetof(Vertex2D, position));
    OverlayAttribute(gl_shaders::OVERLAY_UV, 2, offsetof(Vertex2D, uv));
    OverlayAttribute(gl_shaders::OVERLAY_COLOR, 4, offsetof(Vertex2D, color));
    glBindVertexArray(0);

    // Untextured 2D draws and the sky sample this, so one shader serves them all. Sampled as the
    // smooth textures are (linear, clamped at the edges): a software rasterizer builds its
    // pipeline for each way of sampling, on the first draw that needs it, and a cold start
    // waits for every one of them. Its sides are not powers of two, as the sprites' and the font
    // atlas's are not, which is part of the way of sampling too.
    constexpr int WHITE_SIDE = 3;
    std::array<uint8_t, std::size_t{WHITE_SIDE * WHITE_SIDE * 4}> white;
    white.fill(255);
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, WHITE_SIDE, WHITE_SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 white.data());

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Colour blends by alpha; the frame's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    state = {};
    return true;
}

GlRenderBackend::~GlRenderBackend() {
    if (previousFrame) {
        glDeleteSync(previousFrame);
    }
    meshes.Clear();
    textures.Clear();
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteVertexArrays(1, &emptyVao);
}

std::size_t GlRenderBackend::BuiltMeshPrograms() const {
    return static_cast<std::size_t>(std::count_if(
        variants.begin(), variants.end(), [](const MeshVariant& v) { return v.program.Built(); }));
}

glm::ivec2 GlRenderBackend::DrawableSize() const {
    return window.DrawableSize();
}

void GlRenderBackend::UseProgram(GLuint id) {
    if (state.program != id) {
        glUseProgram(id);
        state.program = id;
    }
}

void GlRenderBackend::BindVao(GLuint id) {
    if (state.vao != id) {
        glBindVertexArray(id);
        state.vao = id;
    }
}

void GlRenderBackend::BindTexture(GLuint id) {
    if (state.texture != id) {
        glBindTexture(GL_TEXTURE_2D, id);
        state.texture = id;
    }
}

namespace {

void Toggle(int& known, bool on, GLenum capability) {
    if (known != static_cast<int>(on)) {
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
        known = on;
    }
}

}  // namespace

void GlRenderBackend::SetBlend(bool on) {
    Toggle(state.blend, on, GL_BLEND);
}

void GlRenderBackend::SetDepthTest(bool on) {
    Toggle(state.depthTest, on, GL_DEPTH_TEST);
}

void GlRenderBackend::SetCull(bool on) {
    Toggle(state.cull, on, GL_CULL_FACE);
}

void GlRenderBackend::SetDepthWrite(bool on) {
    if (state.depthWrite != static_cast<int>(on)) {
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        state.depthWrite = on;
    }
}

void GlRenderBackend::SetDepthFunc(GLenum func) {
    if (state.depthFunc != func) {
        glDepthFunc(func);
        state.depthFunc = func;
    }
}

void GlRenderBackend::Set2DDepth() {
    // The test on, passing everything and writing nothing, draws as none does. A software
    // rasterizer builds a second, 2D-only code path into the pipeline of a draw without depth
    // test, which a cold start waits for (a quarter of the 2D pipeline's build), and its draws
    // run no faster for it.
    SetDepthTest(true);
    SetDepthFunc(GL_ALWAYS);
    SetDepthWrite(false);
}

void GlRenderBackend::SetSceneScissor(bool on) {
    Toggle(state.scissor, on, GL_SCISSOR_TEST);
}

void GlRenderBackend::SetFrontFace(GLenum face) {
    if (state.frontFace != face) {
        glFrontFace(face);
        state.frontFace = face;
    }
}

void GlRenderBackend::BeginFrame(const FrameSetup& frame) {
    meshes.Sweep();
    textures.Sweep();
    ++frameNumber;
    // Whatever ran between frames (uploads, a read-back, a test) may have moved the state.
    state = {};
    setup = frame;
    viewProjection = frame.projection * frame.view;
    viewForward = ViewForward(viewProjection);
    const float length = glm::length(frame.lightDirection);
    lightDirection = length > 0.0f ? frame.lightDirection / length : glm::vec3(0.0f, -1.0f, 0.0f);
    frameSize = glm::max(DrawableSize(), glm::ivec2(1));
    opaque.clear();
    transparent.clear();
    frameFinished = false;
    skyDrawn = false;
    glViewport(0, 0, frameSize.x, frameSize.y);
    // Below the horizon the sky is its bottom colour: a clear gives that for nothing. Where the
    // horizon lies at or below the bottom edge the sky paints every pixel anyway.
    glClearColor(frame.skyBottom.r, frame.skyBottom.g, frame.skyBottom.b, 1.0f);
    SetDepthWrite(true);
    SetSceneScissor(false);
    const bool skyCoversAll = HorizonHeight(viewProjection, viewForward) <= -1.0f;
    glClear(skyCoversAll ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Under an opaque strip of 2D (the banner) the view would only be painted over: a software
    // rasterizer then spends nothing there. The clear, above, still takes the whole frame.
    const int covered = std::clamp(frame.coveredBottomRows, 0, frameSize.y);
    if (covered > 0) {
        SetSceneScissor(true);
        glScissor(0, covered, frameSize.x, frameSize.y - covered);
    }
    phase = Phase::Idle;
}

GlRenderBackend::MeshVariant* GlRenderBackend::UseVariant(std::size_t index) {
    const std::size_t general = VariantIndex(Lighting::Face, true);
    MeshVariant* variant = &variants[index];
    if (!variant->program.Built() && !variant->failed) {
        std::string error;
        if (!BuildVariant(index, error)) {
            const char* const outcome =
                index == general ? "the mesh shader does not build here, meshes are not drawn: "
                                 : "a faster shader does not build here, the general one draws "
                                   "instead: ";
            LogWarning("render", outcome + error);
        }
    }
    if (variant->failed && index != general) {
        return UseVariant(general);
    }
    if (variant->failed) {
        return nullptr;
    }
    UseProgram(variant->program.Id());
    if (variant->frame != frameNumber) {
        variant->frame = frameNumber;
        const MeshUniforms& u = variant->uniforms;
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(setup.cameraPosition));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(lightDirection));
        const Color& light = setup.lightColor;
        const float intensity = setup.lightIntensity;
        glUniform3f(u.lightColor, light.r * intensity, light.g * intensity, light.b * intensity);
        SetRgb(u.ambient, setup.ambient);
        SetRgb(u.fogColor, setup.skyBottom);
        const float scale = 1.0f / std::max(setup.fogEnd - setup.fogStart, 1e-3f);
        glUniform2f(u.fog, scale, -setup.fogStart * scale);
    }
    return variant;
}

GLuint GlRenderBackend::TextureId(const Texture* texture) {
    const GlTextureObject* gpu = texture ? textures.Find(*texture) : nullptr;
    // An upload binds the texture it made.
    state.texture = ~0u;
    return gpu ? gpu->id : 0;
}

bool GlRenderBackend::Prepare(const DrawItem& item, Queued& out) {
    const Material& material = *item.material;
    // A faceted material (the moving water) is lit by each triangle's own facing: its mesh goes
    // up with face normals, so the light is worked out at the corners.
    const GlMeshBuffers* gpu =
        meshes.Find(*item.mesh, {.faceted = material.faceted && !material.unlit});
    // An upload binds the mesh's buffers.
    state.vao = ~0u;
    phase = Phase::Idle;
    if (!gpu) {
        return false;
    }
    const GLuint texture = TextureId(material.texture.get());
    Lighting lighting = Lighting::Vertex;
    if (!material.unlit && gpu->normals == MeshNormals::Missing) {
        // Each triangle lit by its own facing, worked out from its corners' positions.
        lighting = Lighting::Face;
    } else if (!material.unlit && gpu->normals == MeshNormals::Smooth) {
        lighting = Lighting::Fragment;
    }
    std::size_t variant = VariantIndex(lighting, texture != 0);
    if (variant == VariantIndex(Lighting::Vertex, false) &&
        FogFitsCorners(*gpu, item, viewForward, setup.fogEnd - setup.fogStart)) {
        // In the first frame the blended meshes' program draws the opaque ones too: a
        // software rasterizer builds the pipeline of each program on its first draw, and a
        // cold start waits for every one before anything is on the screen. The leaner one
        // takes over from the next frame.
        const bool lean = !material.IsTransparent() && frameNumber > 1;
        variant = lean ? FOG_PER_VERTEX_OPAQUE : FOG_PER_VERTEX;
    }
    out = {item, gpu, texture, static_cast<uint8_t>(variant)};
    return true;
}

void GlRenderBackend::DrawMesh(const DrawItem& item) {
    if (!item.mesh || !item.material) {
        return;
    }
    Queued queued;
    if (!Prepare(item, queued)) {
        return;
    }
    (item.material->IsTransparent() ? transparent : opaque).push_back(queued);
}

void GlRenderBackend::FlushOpaque() {
    if (opaque.empty()) {
        return;
    }
    // By variant and texture, so each is set up once, and nearest first within them, so the
    // depth test turns away what lies behind before it is shaded. std::sort keeps steady frames
    // free of allocation; the texture and depth then decide, so the order is the same each frame.
    std::sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) {
        // What lies over the background lies behind everything else: last, so the depth test
        // turns away the most of it.
        const bool aBehind = OverBackground(*a.item.material);
        const bool bBehind = OverBackground(*b.item.material);
        if (aBehind != bBehind) {
            return bBehind;
        }
        if (a.variant != b.variant) {
            return a.variant < b.variant;
        }
        if (a.texture != b.texture) {
            return a.texture < b.texture;
        }
        return a.item.viewDepth < b.item.viewDepth;
    });
    for (const Queued& queued : opaque) {
        DrawQueued(queued, false);
    }
    opaque.clear();
}

void GlRenderBackend::DrawSkyOnce() {
    if (skyDrawn) {
        return;
    }
    skyDrawn = true;
    DrawSky();
    FlushOpaque();
}

void GlRenderBackend::DrawSky() {
    const float horizon = HorizonHeight(viewProjection, viewForward);
    if (horizon >= 1.0f) {
        return;  // looking down: all of it is the bottom colour the frame was cleared to
    }
    // A strip from the horizon's height (or the bottom edge) up to the top edge. The gradient
    // runs straight up the screen from the horizon to the top, so its colours at the strip's
    // corners interpolate to the very colour of each pixel between. Before the opaque meshes and
    // with the depth test passing everything: above the horizon little else is drawn, and what
    // is simply goes over the sky.
    const float bottom = std::max(horizon, -1.0f);
    const float t = std::clamp((bottom - horizon) / std::max(1.0f - horizon, 1e-3f), 0.0f, 1.0f);
    const Color& top = setup.skyTop;
    const Color& low = setup.skyBottom;
    const Color bottomColor{low.r + (top.r - low.r) * t, low.g + (top.g - low.g) * t,
                            low.b + (top.b - low.b) * t, 1.0f};
    const Color topColor{top.r, top.g, top.b, 1.0f};
    const float width = static_cast<float>(frameSize.x);
    // Pixels from the top; the device height runs from -1 at the bottom to 1 at the top.
    const float bottomY = (1.0f - bottom) * 0.5f * static_cast<float>(frameSize.y);
    const Vertex2D topLeft{{0.0f, 0.0f}, {0.5f, 0.5f}, topColor};
    const Vertex2D topRight{{width, 0.0f}, {0.5f, 0.5f}, topColor};
    const Vertex2D bottomLeft{{0.0f, bottomY}, {0.5f, 0.5f}, bottomColor};
    const Vertex2D bottomRight{{width, bottomY}, {0.5f, 0.5f}, bottomColor};
    skyStrip.assign({topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    // The 2D draws' own state, blending included (the sky is opaque, so it blends to itself):
    // one pipeline serves both.
    Set2DDepth();
    SetCull(false);
    SetBlend(true);
    BindVao(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    UseOverlayProgram();
    BindTexture(whiteTexture);
    DrawTriangles2D(skyStrip);
    phase = Phase::Idle;
}

void GlRenderBackend::UseOverlayProgram() {
    UseProgram(overlay.program.Id());
    if (overlay.frame != frameNumber) {
        overlay.frame = frameNumber;
        glUniform2f(overlay.screenSize, static_cast<float>(frameSize.x),
                    static_cast<float>(frameSize.y));
    }
}

void GlRenderBackend::DrawTriangles2D(std::span<const Vertex2D> triangles) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(Vertex2D)),
                 triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

void GlRenderBackend::EnterOverlay() {
    if (phase == Phase::Overlay) {
        return;
    }
    phase = Phase::Overlay;
    SetSceneScissor(false);
    Set2DDepth();
    SetCull(false);
    SetBlend(true);
    BindVao(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
}

void GlRenderBackend::FlushTransparent() {
    DrawSkyOnce();
    // Meshes handed over after 2D triangles go over them, as they come.
    FlushOpaque();
    if (transparent.empty()) {
        return;
    }
    // The render step hands them over far to near already: sorting again would only cost a
    // temporary buffer each frame.
    const auto farFirst = [](const Queued& a, const Queued& b) {
        return a.item.viewDepth > b.item.viewDepth;
    };
    if (!std::is_sorted(transparent.begin(), transparent.end(), farFirst)) {
        std::stable_sort(transparent.begin(), transparent.end(), farFirst);
    }
    for (const Queued& queued : transparent) {
        DrawQueued(queued, true);
    }
    transparent.clear();
}

void GlRenderBackend::DrawQueued(const Queued& queued, bool blended) {
    const MeshVariant* variant = UseVariant(queued.variant);
    if (!variant) {
        return;
    }
    phase = Phase::Scene;
    SetDepthTest(true);
    // At equal depth the later draw shows.
    SetDepthFunc(GL_LEQUAL);
    SetCull(true);
    // In the first frame the meshes the blended program draws share one state too, so a
    // software rasterizer builds one pipeline for them before anything is on the screen: the
    // opaque ones blend, at alpha 1, and the see-through ones write depth. These come far to
    // near after everything opaque, so they hide something of each other in that one frame only
    // where two cross or come out of order.
    const bool shared = frameNumber == 1 && variant == &variants[FOG_PER_VERTEX];
    SetBlend(blended || shared);
    SetDepthWrite(!blended || shared);
    const DrawItem& item = queued.item;
    const glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    // A mirrored placement turns the winding around.
    SetFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
    const Material& material = *item.material;
    std::array<glm::vec4, gl_shaders::DRAW_ROWS> rows;
    const glm::mat4 modelViewProjection = viewProjection * item.model;
    const glm::mat4 modelRows = glm::transpose(item.model);
    for (int column = 0; column < 4; ++column) {
        rows[gl_shaders::DRAW_MODEL_VIEW_PROJECTION + column] = modelViewProjection[column];
    }
    for (int row = 0; row < 3; ++row) {
        rows[gl_shaders::DRAW_MODEL_ROWS + row] = modelRows[row];
    }
    // dot(world - camera, forward), world being the model's rows applied to the position.
    glm::vec4 depthPlane = modelRows * glm::vec4(viewForward, 0.0f);
    depthPlane.w -= glm::dot(setup.cameraPosition, viewForward);
    rows[gl_shaders::DRAW_DEPTH_PLANE] = depthPlane;
    const glm::mat3 normalMatrix =
        material.unlit ? glm::mat3(1.0f) : NormalMatrix(linear, determinant);
    for (int column = 0; column < 3; ++column) {
        rows[gl_shaders::DRAW_NORMAL_MATRIX + column] = glm::vec4(normalMatrix[column], 0.0f);
    }
    rows[gl_shaders::DRAW_NORMAL_MATRIX].w = OverBackground(material) ? 1.0f : 0.0f;
    rows[gl_shaders::DRAW_NORMAL_MATRIX + 1].w = blended ? 0.0f : 1.0f;
    rows[gl_shaders::DRAW_COLOR] = {material.color.r, material.color.g, material.color.b,
                                    material.color.a};
    rows[gl_shaders::DRAW_EMISSION_LIT] = {material.emission.r, material.emission.g,
                                           material.emission.b, material.unlit ? 0.0f : 1.0f};
    glUniform4fv(variant->uniforms.draw, gl_shaders::DRAW_ROWS, glm::value_ptr(rows[0]));
    BindTexture(queued.texture ? queued.texture : whiteTexture);
    BindVao(queued.gpu->vao);
    if (queued.gpu->indexed) {
        glDrawElements(GL_TRIANGLES, queued.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, queued.gpu->indexCount);
    }
}

void GlRenderBackend::Draw2D(const Texture* texture, std::span<const Vertex2D> triangles) {
    const std::size_t count = triangles.size() - triangles.size() % 3;
    FlushTransparent();
    if (count == 0) {
        return;
    }
    const GLuint id = TextureId(texture);
    EnterOverlay();
    UseOverlayProgram();
    // Plain colour samples the white texture: a texture that did not go up draws as plain
    // colour too.
    BindTexture(id ? id : whiteTexture);
    DrawTriangles2D(triangles.first(count));
}

void GlRenderBackend::EndFrame() {
    FlushTransparent();
    SetSceneScissor(false);
    BindVao(0);
    // Whatever comes next (a read-back, uploads) writes depth as it pleases.
    SetDepthWrite(true);
    phase = Phase::Idle;
    frameFinished = true;
}

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!frameFinished) {
        return false;
    }
    width = frameSize.x;
    height = frameSize.y;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height));
    while (glGetError() != GL_NO_ERROR) {
        // Earlier errors are not this read's.
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL counts rows from the bottom: whole rows change places through one row of room.
    std::vector<uint8_t> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = rgba.data() + rowBytes * static_cast<std::size_t>(top);
        uint8_t* lower = rgba.data() + rowBytes * static_cast<std::size_t>(bottom);
        std::memcpy(row.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row.data(), rowBytes);
    }
    MakeOpaque(rgba);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderBackend::Present() {
    window.SwapBuffers();
    frameFinished = false;
#ifndef __EMSCRIPTEN__
    // The frame before this one must be done before another is prepared. A driver that never
    // signals (a lost device) costs a bounded wait, then the frame goes on regardless. (The
    // browser shows each frame after the page's turn by itself, and WebGL may not wait.)
    constexpr GLuint64 MOST_NANOSECONDS = 1'000'000'000;
    if (previousFrame) {
        glClientWaitSync(previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, MOST_NANOSECONDS);
        glDeleteSync(previousFrame);
    }
    previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void GlRenderBackend::Finish() {
    glFinish();
    if (previousFrame) {
        glDeleteSync(previousFrame);
        previousFrame = nullptr;
    }
}

}  // namespace engine
