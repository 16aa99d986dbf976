#pragma once
// Walks over what a stair carries: its active descendants, depth first, the stair included.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

// The first component T on an active object under root (root first, then depth first) for
// which accept(component) holds; inactive objects and everything under them are skipped.
template <class T, class Accept>
T* FindActiveInHierarchy(const engine::Transform& root, const Accept& accept) {
    const engine::GameObject& object = root.gameObject();
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (T* component = object.GetComponent<T>(); component && accept(*component)) {
        return component;
    }
    for (engine::Transform* child : root.Children()) {
        if (T* found = FindActiveInHierarchy<T>(*child, accept)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace game
