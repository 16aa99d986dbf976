/*
 * Builds a perspective camera's matrices and converts points between world, viewport and screen. A
 * world point passes through the view and projection matrices to the viewport, then is scaled by
 * the screen size that RenderWorld reports. Enabling and disabling the component adds it to and
 * removes it from that same RenderWorld.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::Main() {
    return World::Current().Service<RenderWorld>().MainCamera();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 right = t.Right();
    const glm::vec3 up = t.Up();
    const glm::vec3 forward = t.Forward();
    const glm::vec3 eye = t.Position();
    // Rows: right, up and backward, since GL looks down -z. The world is left-handed (+x right,
    // +y up, +z away), so this view also mirrors it.
    glm::mat4 view(1.0f);
    // glm indexes the column first, so each pass fills one column across the three rows.
    for (int column = 0; column < 3; ++column) {
        view[column][0] = right[column];
        view[column][1] = up[column];
        view[column][2] = -forward[column];
    }
    // Moves the eye to the origin. For an unrotated camera at z = -10, the last term is -10, so
    // the world origin lands at view z -10, ten units ahead.
    view[3][0] = -glm::dot(right, eye);
    view[3][1] = -glm::dot(up, eye);
    view[3][2] = glm::dot(forward, eye);
    return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec2 Camera::ScreenSize() const {
    return glm::vec2(RenderWorld::Of(*this).ScreenSize());
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(Aspect()) * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    // At least one pixel each way, so an empty screen cannot cause a division by zero.
    const glm::vec2 size = glm::max(ScreenSize(), glm::vec2(1.0f));
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    const glm::vec2 size = ScreenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::mat4 Camera::FacingMatrix(const Transform& placement) const {
    // Applied right to left: scale, then the camera's rotation, then the object's position.
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), placement.Position()) *
                             glm::mat4_cast(transform().Rotation());
    return glm::scale(turned, placement.LossyScale());
}

void Camera::Fields(FieldVisitor& v) {
    // The range leaves out 0 and 180 degrees, where the tangent of the half angle gives no usable
    // projection.
    v("fieldOfView", fieldOfView, FieldRange{1, 179});
    v("nearClipPlane", nearClipPlane, FieldRange{0.001, 1e6});
    v("farClipPlane", farClipPlane, FieldRange{0.01, 1e7});
    v("skyTop", skyTop);
    v("skyBottom", skyBottom);
    v("fogStart", fogStart, FieldRange{0, 1e7});
    v("fogEnd", fogEnd, FieldRange{0, 1e7});
}

void Camera::OnEnable() {
    RenderWorld::Of(*this).Add(*this);
}

void Camera::OnDisable() {
    RenderWorld::Of(*this).Remove(*this);
}

}  // namespace engine
