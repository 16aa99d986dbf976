#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

namespace {

// Children may be added or moved by the callbacks of an activation, so it walks a snapshot of
// them. The snapshots of the nested walks share one stack, which stops growing once it has
// held the deepest walk: steady play does not allocate here.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Transform*>& children) : begin(Stack().size()) {
        Stack().insert(Stack().end(), children.begin(), children.end());
        end = Stack().size();
    }
    ~ChildSnapshot() { Stack().resize(begin); }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    [[nodiscard]] std::size_t Count() const { return end - begin; }
    // By index: nested walks may grow the stack and move it.
    [[nodiscard]] Transform* operator[](std::size_t i) const { return Stack()[begin + i]; }

private:
    static std::vector<Transform*>& Stack() {
        static std::vector<Transform*> stack;
        return stack;
    }
    std::size_t begin;
    std::size_t end;
};

}  // namespace

GameObject::GameObject(World& world, std::string name)
    : name(std::move(name)), ownerWorld(&world) {}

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
            c.MarkEnabled();
            c.OnEnable();
        }
    }
    ChildSnapshot children(ownTransform.Children());
    for (std::size_t i = 0; i < children.Count(); ++i) {
        GameObject& go = children[i]->gameObject();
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
    ChildSnapshot children(ownTransform.Children());
    for (std::size_t i = 0; i < children.Count(); ++i) {
        GameObject& go = children[i]->gameObject();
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
            c.MarkEnabled();
            c.OnEnable();
        }
    }
}

}  // namespace engine
