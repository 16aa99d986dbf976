#pragma once
// Placement of a GameObject: local position, rotation and scale relative to its parent.
//
// Euler angles are in degrees and applied in the order Z, then X, then Y (roll, pitch, yaw),
// so that rotating about world-space y last turns the object the way a designer expects.
// World values (matrix, rotation, scale) are kept from the last time they were asked for and
// made again only when the local values they came from, or the parent's world values, have
// changed since: the local values may be written directly, and reading a world value checks
// the chain up to the root (a few comparisons per level) instead of multiplying it out.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    [[nodiscard]] GameObject& gameObject() const { return *owner; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    [[nodiscard]] glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    [[nodiscard]] glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    [[nodiscard]] glm::vec3 EulerAngles() const;  // world, degrees
    void SetEulerAngles(glm::vec3 degrees);
    [[nodiscard]] glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    // Scale of the whole chain, ignoring any shear from rotated parents.
    [[nodiscard]] glm::vec3 LossyScale() const;

    // Turns by Euler degrees about the object's own axes, or about the world's.
    void Rotate(glm::vec3 degrees, bool worldSpace = false);
    void Translate(glm::vec3 offset, bool worldSpace = true);

    [[nodiscard]] glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    [[nodiscard]] glm::mat4 LocalMatrix() const;
    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const { return WorldValues().matrix; }
    // Changes whenever the world placement may have changed (and never comes back to an
    // earlier value): what was worked out from the placement can be kept while it stays.
    [[nodiscard]] uint64_t WorldVersion() const { return WorldValues().version; }
    [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    [[nodiscard]] Transform* Parent() const { return parent; }
    // keepWorld: the object stays where it is in the world; otherwise its local values are kept.
    void SetParent(Transform* newParent, bool keepWorld = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children.at(index); }
    [[nodiscard]] Transform* Find(std::string_view childName) const;
    [[nodiscard]] Transform& Root();
    [[nodiscard]] bool IsChildOf(const Transform& other) const;

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat q);

private:
    // The world values and what they were made from.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fromScale{1.0f};
        uint64_t fromParent = 0;  // the parent's version, 0 for none
        uint64_t version = 0;     // 0: not made yet
        // The inverse of `matrix`, made when first asked for at this version.
        glm::mat4 inverse{1.0f};
        uint64_t inverseVersion = 0;
    };
    [[nodiscard]] const WorldCache& WorldValues() const;
    void ForgetWorld() { cache.version = 0; }

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable WorldCache cache;
};

}  // namespace engine
