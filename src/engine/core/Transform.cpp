/*
 * Works out where each node of a parent-child tree stands in the world. Setters of local values
 * only mark the node and its subtree stale; the next world read rebuilds what it needs, climbing
 * through the parents first. Setters of world values convert into the parent's space and go
 * through the local setters, so the marking happens in one place. Parent and child lists hold
 * plain pointers, which the destructor and SetParent keep matching on both sides.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"

namespace engine {

// Unlinks in both directions, so no pointer to this node outlives it. Children become roots with
// their local values unchanged, so their world placement may jump and has to be marked stale.
Transform::~Transform() {
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children) {
        child->parent = nullptr;
        child->MarkWorldStale();
    }
}

namespace {
// Versions come from one counter, so a value once seen is never seen again anywhere.
uint64_t nextWorldVersion = 1;
}  // namespace

// Asking the parent first refreshes every stale ancestor before this node turns fresh, which is
// what lets MarkWorldStale stop at a stale node. Scales multiply per axis: a parent's 2 and a
// local 3 give 6.
const Transform::WorldCache& Transform::MakeWorldValues() const {
    const WorldCache* up = parent ? &parent->WorldValues() : nullptr;
    const glm::mat4 local = LocalMatrix();
    cache.matrix = up ? up->matrix * local : local;
    cache.rotation = up ? up->rotation * localRotation : localRotation;
    cache.scale = up ? up->scale * localScale : localScale;
    cache.version = nextWorldVersion++;
    worldStale = false;
    return cache;
}

void Transform::MarkWorldStale() {
    if (worldStale) {
        return;
    }
    worldStale = true;
    for (Transform* child : children) {
        child->MarkWorldStale();
    }
}

// The value is kept as given; an equal one leaves the world values as they are.
void Transform::SetLocalPosition(glm::vec3 value) {
    const bool changed = value != localPosition;
    localPosition = value;
    if (changed) {
        MarkWorldStale();
    }
}

void Transform::SetLocalRotation(glm::quat value) {
    const bool changed = value != localRotation;
    localRotation = value;
    if (changed) {
        MarkWorldStale();
    }
}

void Transform::SetLocalScale(glm::vec3 value) {
    const bool changed = value != localScale;
    localScale = value;
    if (changed) {
        MarkWorldStale();
    }
}

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of qy * qx * qz: pitch from the rotated forward axis, then yaw and roll. In double
    // precision and with atan2 for the pitch: single precision and asin lose up to a degree or
    // two close to straight up or down.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    // Never negative, so pitch comes out between -90 and 90. Degrees (120, 0, 0) therefore read
    // back as (60, 180, 180), the same rotation.
    double cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    double x = std::atan2(-m[2][1], cosX);
    double y, z;
    if (cosX > 1e-9) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    glm::vec3 d(glm::degrees(glm::dvec3(x, y, z)));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0.0f) {
            d[i] += 360.0f;
        }
        // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360 in single
        // precision; this brings it back to 0.
        if (d[i] >= 360.0f) {
            d[i] -= 360.0f;
        }
    }
    return d;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::vec3 Transform::Position() const {
    return parent ? glm::vec3(WorldValues().matrix[3]) : localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    return parent ? WorldValues().rotation : localRotation;
}

void Transform::SetRotation(glm::quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent ? WorldValues().scale : localScale;
}

void Transform::Rotate(glm::vec3 degrees, bool worldSpace) {
    glm::quat q = EulerToQuat(degrees);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(localRotation * q);
    }
}

void Transform::Translate(glm::vec3 offset, bool worldSpace) {
    // A local offset is turned but not scaled: its length is in world units.
    SetPosition(Position() + (worldSpace ? offset : Rotation() * offset));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(WorldValues().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const WorldCache& w = WorldValues();
    // Versions start at 1 and inverseVersion at 0, so the first call always makes the inverse. `w`
    // refers to `cache`, so it sees the new one.
    if (w.inverseVersion != w.version) {
        cache.inverse = glm::inverse(w.matrix);
        cache.inverseVersion = w.version;
    }
    return glm::vec3(w.inverse * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent || newParent == this) {
        return;
    }
    Check(!(newParent && newParent->IsChildOf(*this)), "SetParent would make a cycle");
    // Read before the links change, since all of these depend on the old parent.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = owner->activeInHierarchy();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    // Needed even with keepWorld: the setters below mark nothing when the local value comes out
    // equal.
    MarkWorldStale();
    if (parent) {
        parent->children.push_back(this);
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Undoes the per-axis product: a world scale of 6 under a parent scale of 2 gives a local
        // 3.
        SetLocalScale(worldScale / parentScale);
    }
    owner->OnHierarchyActiveChanged(wasActive);
}

// Looks at direct children only and returns the first match in list order, or null.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children) {
        if (child->gameObject().name == childName) {
            return child;
        }
    }
    return nullptr;
}

Transform& Transform::Root() {
    return parent ? parent->Root() : *this;
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
