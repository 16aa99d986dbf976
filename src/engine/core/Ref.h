#pragma once
// Ref<T>: a weak reference to a GameObject, Transform or Component.
//
// It reads as none (Get() == nullptr, false in a condition) once its target is destroyed, so a
// routine can hold one across waits without ever touching freed memory. Refs copied while a
// template is being instantiated are re-pointed at the copy when their target lies inside the
// template (see CloneContext).
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;

    [[nodiscard]] Handle GetHandle() const { return handle; }

protected:
    explicit RefBase(const Object* object) : handle(object ? object->GetHandle() : Handle{}) {}
    [[nodiscard]] Object* Target() const { return Object::Resolve(handle); }

private:
    friend class CloneContext;
    Handle handle;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] T* Get() const { return static_cast<T*>(Target()); }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

}  // namespace engine
