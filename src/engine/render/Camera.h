#pragma once
// Camera: a perspective view from its object, looking along the object's forward (+z) with its
// up (+y) at the top of the screen and +x to the right.
//
// Coordinates used by the conversions:
//   viewport: x and y in [0, 1] across the view, from its bottom-left corner;
//   screen:   drawable pixels, also from the bottom-left corner (0 .. width, 0 .. height);
//   z of a viewport or screen point: distance in front of the camera along its forward.
// NOTE: the screen origin is at the bottom left, as in the engine the game was designed for;
// the 2D drawing of the backends counts its pixels from the top left instead.
//
// The screen size is that of the last rendered frame (RenderWorld::ScreenSize).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Camera final : public ComponentT<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The background: skyBottom at and below the horizon, blending to skyTop at the top.
    Color skyTop{0.35f, 0.65f, 0.95f, 1};
    Color skyBottom{0.85f, 0.93f, 1.0f, 1};
    // Far geometry fades into skyBottom between these depths along the view.
    float fogStart = 45.0f;
    float fogEnd = 180.0f;

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera at all; nullptr when there is none.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix(float aspect) const;
    // Width over height of the screen.
    [[nodiscard]] float Aspect() const;

    [[nodiscard]] glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    [[nodiscard]] glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;

    // The object's world matrix with the camera's rotation in place of its own: what faces the
    // camera (3D text, MeshRenderer::faceCamera) is drawn with it.
    [[nodiscard]] glm::mat4 FacingMatrix(const Transform& placement) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] glm::vec2 ScreenSize() const;
};

}  // namespace engine
