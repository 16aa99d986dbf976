#pragma once
// Volumes for trigger contacts and ray casts, placed by their object's world position, rotation
// and scale. A trigger volume reports contacts; a solid one also stops rays.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A volume in world space: a box (possibly rotated) or a sphere.
struct WorldVolume {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit axes of the box
    glm::vec3 halfExtents{0.0f};                            // box half sizes along axes
    float radius = 0.0f;                                    // > 0 for a sphere
    [[nodiscard]] bool IsSphere() const { return radius > 0.0f; }
    [[nodiscard]] glm::vec3 AabbHalfSize() const;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    [[nodiscard]] virtual WorldVolume Volume() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    [[nodiscard]] WorldVolume Volume() const override;
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    [[nodiscard]] WorldVolume Volume() const override;
};

}  // namespace engine
