#pragma once
// GameObject: a named, tagged node of the scene with a Transform and components.
//
// Objects are created and owned by the World (World::CreateObject, Instantiate) and die with
// Destroy / DestroyImmediate or when their scene is replaced. activeInHierarchy() is the
// object's own flag and every ancestor's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    [[nodiscard]] Transform& transform() { return ownTransform; }
    [[nodiscard]] const Transform& transform() const { return ownTransform; }
    [[nodiscard]] World& world() const { return *ownerWorld; }

    [[nodiscard]] bool activeSelf() const { return isActive; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool value);
    // Counts activations; a pooled object handed out again has a higher count than before.
    [[nodiscard]] uint32_t ActivationCount() const { return activations; }
    [[nodiscard]] bool CompareTag(std::string_view other) const { return tag == other; }
    [[nodiscard]] bool IsDestroyed() const { return destroyed; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = ComponentAs<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : ownTransform.Children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (const auto& c : components) {
            if (auto* t = ComponentAs<T>(c.get())) {
                out.push_back(t);
            }
        }
        for (Transform* child : ownTransform.Children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const {
        return components;
    }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Called after the own flag or the parent changed, with the hierarchy state from before.
    void OnHierarchyActiveChanged(bool wasActive);
    void Activate();
    void Deactivate();

    World* ownerWorld;
    Transform ownTransform{*this};
    std::vector<std::unique_ptr<Component>> components;
    bool isActive = true;
    bool destroyed = false;
    bool keepOnLoad = false;
    bool awakePending = false;  // created while its scene is being built
    uint32_t activations = 0;
    uint64_t sceneSerial = 0;
};

}  // namespace engine
