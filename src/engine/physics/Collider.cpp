/*
 * Turns box and sphere shapes into world-space volumes and keeps each one until its placement or
 * shape changes. A rebuilt volume gets a new stamp, by which others can tell that it is new.
 * Enabling and disabling enter and remove the collider in its World's Physics.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

glm::vec3 WorldVolume::AabbHalfSize() const {
    if (IsSphere()) {
        return glm::vec3(radius);
    }
    glm::vec3 h(0.0f);
    for (int i = 0; i < 3; ++i) {
        // Absolute values add up the reach of each box axis: half sizes of 1 turned 45 degrees
        // about z reach about 1.41 in x and y.
        h += glm::abs(axes[i]) * halfExtents[i];
    }
    return h;
}

namespace {
// Shared by all colliders, so no two rebuilt volumes carry the same stamp.
uint64_t nextVolumeStamp = 1;
}  // namespace

const WorldVolume& Collider::CurrentVolume() const {
    const uint64_t placement = transform().WorldVersion();
    const Shape shape = ShapeValues();
    if (placement != keptPlacement || !(shape == keptShape)) {
        kept = Volume();
        keptShape = shape;
        keptPlacement = placement;
        keptStamp = nextVolumeStamp++;
    }
    return kept;
}

void Collider::OnEnable() {
    Physics::Of(gameObject().world()).Add(*this);
}

void Collider::OnDisable() {
    Physics::Of(gameObject().world()).Remove(*this);
}

WorldVolume BoxCollider::Volume() const {
    glm::mat4 m = transform().LocalToWorldMatrix();
    WorldVolume v;
    v.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(m[i]);
        float length = glm::length(axis);
        // An axis scaled to zero stays a zero vector instead of dividing by zero; its half extent
        // becomes 0 as well.
        v.axes[i] = length > 0.0f ? axis / length : glm::vec3(0.0f);
        v.halfExtents[i] = 0.5f * std::abs(size[i]) * length;
    }
    return v;
}

WorldVolume SphereCollider::Volume() const {
    glm::mat4 m = transform().LocalToWorldMatrix();
    WorldVolume v;
    v.center = glm::vec3(m * glm::vec4(center, 1.0f));
    float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    // The radius must stay above 0, since IsSphere would otherwise take the volume for a box.
    v.radius = std::max(1e-6f, radius * scale);
    return v;
}

}  // namespace engine
