#pragma once
// Component: behaviour attached to a GameObject.
//
// Callbacks, in the order an object meets them:
//   Awake      once, when the object is first active in the hierarchy (at creation if it is
//              created active; during a scene load, after the scene is built and its data set)
//   OnEnable   at every activation of the object (and when the component is re-enabled)
//   Start      once, at the start of the first frame in which the component is active
//   Update     every frame while the object is active and the component enabled
//   OnTriggerEnter  when one of the object's volumes begins to overlap another (between frames)
//   OnDisable  at every deactivation, and before OnDestroy
//   OnDestroy  once, when the object is destroyed (only if Awake ran)
// Deactivating the object also ends every routine the component started.
//
// A component type derives from ComponentT<Self>, which gives it the copy used by Instantiate
// and its type name in scene data files. ExecutionOrder() orders Start and Update between
// types, and Awake and OnEnable of the objects of a scene being loaded (lower first); within one
// order, creation order holds. An object activated on its own wakes its components in the order
// they were added.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldVisitor;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *owner; }
    [[nodiscard]] Transform& transform() const;
    // The service S of the World the component lives in (see World::Service; defined there).
    template <class S>
    [[nodiscard]] S& Service() const;

    [[nodiscard]] bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    [[nodiscard]] virtual int ExecutionOrder() const { return 0; }
    [[nodiscard]] virtual std::string TypeName() const = 0;
    // One address per component type (ComponentT's TYPE_TAG): telling a type apart by it
    // costs a comparison, where a dynamic_cast compares type names.
    [[nodiscard]] virtual const void* TypeTag() const = 0;
    // Whether the type has an Update of its own: the World calls only those each frame.
    [[nodiscard]] virtual bool HasUpdate() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;

    // Scene-set values: list each once, `v("reviveWaitTime", reviveWaitTime);`.
    virtual void Fields(FieldVisitor&) {}
    // Rules across objects, once every data file of the scene is applied (and when it has
    // none): FieldVisitor::Fail refuses the load.
    virtual void CheckSceneData() const {}
    // Every Ref (or list of Refs) that may point into the component's own hierarchy: list
    // each once, `v(render);`, so that Instantiate points a copy's Refs into the copy.
    virtual void Refs(RefVisitor&) {}
    // Adds what this component wants in the --report summary.
    virtual void Report(nlohmann::json&) const {}

    // Runs the routine at once up to its first wait. Refused (empty handle) when the object is
    // not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class Physics;
    // Notes that OnEnable is about to be called (and that a Start may be due).
    void MarkEnabled();
    GameObject* owner = nullptr;
    uint64_t creationSerial = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool onEnableCalled = false;
    bool started = false;
    bool destroyed = false;
};

std::string ShortTypeName(const char* mangled);

// `component` as a T, or null. A type nothing derives from (final) is told by its tag alone.
template <class T>
[[nodiscard]] T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return component->TypeTag() == &T::TYPE_TAG ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class Self, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    static constexpr char TYPE_TAG = 0;
    [[nodiscard]] const void* TypeTag() const override { return &TYPE_TAG; }
    [[nodiscard]] bool HasUpdate() const override {
        // Without an Update of its own, &Self::Update names Component's.
        return !std::is_same_v<decltype(&Self::Update), void (Component::*)()>;
    }
    [[nodiscard]] std::string TypeName() const override {
        static const std::string name = ShortTypeName(typeid(Self).name());
        return name;
    }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace engine
