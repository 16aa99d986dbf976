#pragma once
// Volumes for trigger contacts and ray casts, placed by their object's world position, rotation
// and scale. A trigger volume reports contacts; a solid one also stops rays.
//
//   auto& volume = pickup.AddComponent<SphereCollider>();
//   volume.isTrigger = true;   // OnTriggerEnter on both objects when it begins to overlap one
//   volume.radius = 0.4f;
//
// While its object is active and it is enabled, a volume belongs to its World's Physics, which
// finds contacts between frames for pairs with at least one trigger; ray casts
// (Physics::Raycast) meet solid volumes only. `center` is in the object's own space; a box's
// `size` is its whole size, before the object's scale.
#include <cstdint>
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

    // The volume as it is now, worked out from the placement and the shape.
    [[nodiscard]] virtual WorldVolume Volume() const = 0;
    // The same, kept from the last call and made again only when the object's world placement
    // or the shape's own values have changed since.
    [[nodiscard]] const WorldVolume& CurrentVolume() const;
    // Changes each time CurrentVolume is made again (and never comes back to an earlier value).
    [[nodiscard]] uint64_t VolumeStamp() const { return keptStamp; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape's own values, to notice when they change: a centre and a size (or a radius).
    struct Shape {
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    [[nodiscard]] virtual Shape ShapeValues() const = 0;

private:
    mutable WorldVolume kept;
    mutable Shape keptShape;
    mutable uint64_t keptPlacement = 0;  // the world version it was made at, 0 for none
    mutable uint64_t keptStamp = 0;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    [[nodiscard]] WorldVolume Volume() const override;

protected:
    [[nodiscard]] Shape ShapeValues() const override { return {center, size}; }
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    [[nodiscard]] WorldVolume Volume() const override;

protected:
    [[nodiscard]] Shape ShapeValues() const override { return {center, glm::vec3(radius)}; }
};

}  // namespace engine
