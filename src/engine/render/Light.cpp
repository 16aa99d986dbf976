/*
 * Keeps a light registered with its RenderWorld exactly between OnEnable and OnDisable, and reads
 * its direction from the transform at each call, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

glm::vec3 Light::Direction() const {
    return transform().Forward();
}

void Light::Fields(FieldVisitor& v) {
    v("color", color);
    v("intensity", intensity, FieldRange{0, 100});
    v("ambient", ambient);
}

void Light::OnEnable() {
    RenderWorld::Of(*this).Add(*this);
}

void Light::OnDisable() {
    RenderWorld::Of(*this).Remove(*this);
}

}  // namespace engine
