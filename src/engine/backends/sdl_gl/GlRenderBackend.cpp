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

bool GlRenderBackend::Init(std::string& error) {
    const bool gles = window.IsGles();
    if (!meshProgram.Build(gles, gl_shaders::MESH_VERTEX, gl_shaders::MESH_FRAGMENT, error) ||
        !skyProgram.Build(gles, gl_shaders::SKY_VERTEX, gl_shaders::SKY_FRAGMENT, error) ||
        !overlayProgram.Build(gles, gl_shaders::OVERLAY_VERTEX, gl_shaders::OVERLAY_FRAGMENT,
                              error)) {
        error = "the renderer's shaders do not build here: " + error;
        return false;
    }
    const GlProgram& m = meshProgram;
    mesh = {m.Uniform("uModel"),      m.Uniform("uNormalMatrix"),   m.Uniform("uViewProjection"),
            m.Uniform("uColor"),      m.Uniform("uEmission"),       m.Uniform("uUnlit"),
            m.Uniform("uTexture"),    m.Uniform("uCameraPosition"), m.Uniform("uLightDirection"),
            m.Uniform("uLightColor"), m.Uniform("uAmbient"),        m.Uniform("uFogColor"),
            m.Uniform("uFogRange"),   m.Uniform("uCameraForward")};
    sky = {skyProgram.Uniform("uTop"), skyProgram.Uniform("uBottom"),
           skyProgram.Uniform("uHorizon")};
    overlay = {overlayProgram.Uniform("uScreenSize"), overlayProgram.Uniform("uTexture")};
    meshProgram.Use();
    glUniform1i(mesh.texture, 0);
    overlayProgram.Use();
    glUniform1i(overlay.texture, 0);

    // The sky makes its triangle from vertex numbers, but a core context still wants a VAO.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    OverlayAttribute(gl_shaders::OVERLAY_POSITION, 2, offsetof(Vertex2D, position));
    OverlayAttribute(gl_shaders::OVERLAY_UV, 2, offsetof(Vertex2D, uv));
    OverlayAttribute(gl_shaders::OVERLAY_COLOR, 4, offsetof(Vertex2D, color));
    glBindVertexArray(0);

    // Untextured draws sample this, so one shader serves both.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Colour blends by alpha; the frame's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
    // LEQUAL lets the sky, at the far end of the depth range, fill what nothing else covered.
    glDepthFunc(GL_LEQUAL);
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

glm::ivec2 GlRenderBackend::DrawableSize() const {
    return window.DrawableSize();
}

void GlRenderBackend::BeginFrame(const FrameSetup& frame) {
    meshes.Sweep();
    textures.Sweep();
    setup = frame;
    viewProjection = frame.projection * frame.view;
    viewForward = ViewForward(viewProjection);
    frameSize = glm::max(DrawableSize(), glm::ivec2(1));
    transparent.clear();
    frameFinished = false;
    glViewport(0, 0, frameSize.x, frameSize.y);
    skyDrawn = false;
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    phase = Phase::Idle;
}

void GlRenderBackend::DrawSkyOnce() {
    if (skyDrawn) {
        return;
    }
    skyDrawn = true;
    // After the opaque meshes, so the software rasterizer shades only the sky that shows.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram.Use();
    SetRgb(sky.top, setup.skyTop);
    SetRgb(sky.bottom, setup.skyBottom);
    glUniform1f(sky.horizon, HorizonHeight(viewProjection, viewForward));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    phase = Phase::Idle;
}

void GlRenderBackend::EnterScene() {
    if (phase == Phase::Scene) {
        return;
    }
    phase = Phase::Scene;
    meshProgram.Use();
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mesh.cameraPosition, 1, glm::value_ptr(setup.cameraPosition));
    glUniform3fv(mesh.cameraForward, 1, glm::value_ptr(viewForward));
    const float length = glm::length(setup.lightDirection);
    const glm::vec3 direction =
        length > 0.0f ? setup.lightDirection / length : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(mesh.lightDirection, 1, glm::value_ptr(direction));
    const Color& light = setup.lightColor;
    const float intensity = setup.lightIntensity;
    glUniform3f(mesh.lightColor, light.r * intensity, light.g * intensity, light.b * intensity);
    SetRgb(mesh.ambient, setup.ambient);
    SetRgb(mesh.fogColor, setup.skyBottom);
    glUniform2f(mesh.fogRange, setup.fogStart, setup.fogEnd);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::EnterOverlay() {
    if (phase == Phase::Overlay) {
        return;
    }
    phase = Phase::Overlay;
    overlayProgram.Use();
    glUniform2f(overlay.screenSize, static_cast<float>(frameSize.x),
                static_cast<float>(frameSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
}

void GlRenderBackend::DrawMesh(const DrawItem& item) {
    if (!item.mesh || !item.material) {
        return;
    }
    if (item.material->IsTransparent()) {
        transparent.push_back(item);
        return;
    }
    EnterScene();
    DrawItemNow(item, false);
}

void GlRenderBackend::FlushTransparent() {
    DrawSkyOnce();
    if (transparent.empty()) {
        return;
    }
    EnterScene();
    // The render step hands them over far to near already: sorting again would only cost a
    // temporary buffer each frame.
    const auto farFirst = [](const DrawItem& a, const DrawItem& b) {
        return a.viewDepth > b.viewDepth;
    };
    if (!std::is_sorted(transparent.begin(), transparent.end(), farFirst)) {
        std::stable_sort(transparent.begin(), transparent.end(), farFirst);
    }
    for (const DrawItem& item : transparent) {
        DrawItemNow(item, true);
    }
    transparent.clear();
}

void GlRenderBackend::DrawItemNow(const DrawItem& item, bool blended) {
    const GlMeshBuffers* gpu = meshes.Find(*item.mesh);
    if (!gpu) {
        return;
    }
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    // A mirrored placement turns the winding around.
    glFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMatrix = NormalMatrix(linear, determinant);
    glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Material& material = *item.material;
    glUniform4f(mesh.color, material.color.r, material.color.g, material.color.b, material.color.a);
    SetRgb(mesh.emission, material.emission);
    glUniform1i(mesh.unlit, material.unlit ? 1 : 0);
    BindTexture(material.texture.get());
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::BindTexture(const Texture* texture) {
    const GlTextureObject* gpu = texture ? textures.Find(*texture) : nullptr;
    glBindTexture(GL_TEXTURE_2D, gpu ? gpu->id : whiteTexture);
}

void GlRenderBackend::Draw2D(const Texture* texture, std::span<const Vertex2D> triangles) {
    const std::size_t count = triangles.size() - triangles.size() % 3;
    FlushTransparent();
    if (count == 0) {
        return;
    }
    EnterOverlay();
    BindTexture(texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)),
                 triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void GlRenderBackend::EndFrame() {
    FlushTransparent();
    glBindVertexArray(0);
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
    // The frame before this one must be done before another is prepared. A driver that never
    // signals (a lost device) costs a bounded wait, then the frame goes on regardless.
    constexpr GLuint64 MOST_NANOSECONDS = 1'000'000'000;
    if (previousFrame) {
        glClientWaitSync(previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, MOST_NANOSECONDS);
        glDeleteSync(previousFrame);
    }
    previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlRenderBackend::Finish() {
    glFinish();
    if (previousFrame) {
        glDeleteSync(previousFrame);
        previousFrame = nullptr;
    }
}

}  // namespace engine
