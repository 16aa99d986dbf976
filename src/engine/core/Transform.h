#pragma once
// Placement of a GameObject: local position, rotation and scale relative to its parent.
//
// Euler angles are in degrees and applied in the order Z, then X, then Y (roll, pitch, yaw),
// so that rotating about world-space y last turns the object the way a designer expects.
// World values (matrix, rotation, scale) are kept from the last time they were asked for and
// made again only after a change: setting a local value to a different one, or giving the
// object another parent, marks the transform and everything below it, so reading a world value
// of an unchanged transform costs one test, whatever its depth and however many there are.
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

    [[nodiscard]] glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(glm::vec3 value);
    [[nodiscard]] glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(glm::quat value);
    [[nodiscard]] glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(glm::vec3 value);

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
    // The world values, made from the local values and the parent's world values.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint64_t version = 0;
        // The inverse of `matrix`, made when first asked for at this version.
        glm::mat4 inverse{1.0f};
        uint64_t inverseVersion = 0;
    };
    [[nodiscard]] const WorldCache& WorldValues() const {
        return worldStale ? MakeWorldValues() : cache;
    }
    const WorldCache& MakeWorldValues() const;
    // The world values of this transform and of everything below it are to be made again.
    // NOTE: a stale transform has only stale ones below it, so the walk stops at one.
    void MarkWorldStale();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable bool worldStale = true;
    mutable WorldCache cache;
};

}  // namespace engine
