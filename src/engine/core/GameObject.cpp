#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : name(std::move(name)), ownerWorld(&world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &ownTransform; t; t = t->Parent()) {
        if (!t->gameObject().isActive) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == isActive || destroyed) {
        return;
    }
    bool wasActive = activeInHierarchy();
    isActive = value;
    OnHierarchyActiveChanged(wasActive);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    bool nowActive = activeInHierarchy();
    // A dying object is unhooked from its parent on the way out: that must not wake it.
    if (wasActive == nowActive || awakePending || destroyed) {
        return;
    }
    if (nowActive) {
        Activate();
    } else {
        Deactivate();
    }
}

// Newly active in the hierarchy: this object, then the children that are active themselves.
void GameObject::Activate() {
    ++activations;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // An earlier Awake or OnEnable may have deactivated or destroyed the object.
        if (destroyed || !activeInHierarchy()) {
            return;
        }
        Component& c = *components[i];
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (destroyed || !activeInHierarchy()) {
            return;
        }
        if (c.isEnabled && !c.onEnableCalled) {
            c.onEnableCalled = true;
            c.OnEnable();
        }
    }
    // Children may be added or moved by the callbacks: walk a copy.
    std::vector<Transform*> children = ownTransform.Children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (go.isActive && !go.destroyed && !go.awakePending && go.activeInHierarchy()) {
            go.Activate();
        }
    }
}

void GameObject::Deactivate() {
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        ownerWorld->Routines().StopOwnedBy(c);
        if (c.onEnableCalled) {
            c.onEnableCalled = false;
            c.OnDisable();
        }
    }
    std::vector<Transform*> children = ownTransform.Children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (go.isActive && !go.destroyed) {
            go.Deactivate();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    ownerWorld->OnComponentAttached(c);
    if (!awakePending && !destroyed && activeInHierarchy()) {
        c.awoken = true;
        c.Awake();
        if (!destroyed && activeInHierarchy() && c.isEnabled && !c.onEnableCalled) {
            c.onEnableCalled = true;
            c.OnEnable();
        }
    }
}

}  // namespace engine
