#pragma once
// Ref<T>: a weak reference to a GameObject, Transform or Component.
//
// It reads as none (Get() == nullptr, false in a condition) once its target is destroyed, so a
// routine can hold one across waits without ever touching freed memory. Following one that
// reads as none (-> or *) stops the game with a message naming the type: it is a fault, never
// a state to carry on from.
//
// A component lists the Refs it holds once, next to its Fields, so that a copy made by
// Instantiate can point into the copy where the original pointed into the template:
//
//   void Refs(RefVisitor& v) override {
//       v(render);           // a Ref
//       v(listTransform);    // a list of Refs, or of records with their own Refs(RefVisitor&)
//   }
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RefBase {
public:
    RefBase() = default;

    [[nodiscard]] Handle GetHandle() const { return handle; }

protected:
    explicit RefBase(const Object* object) : handle(object ? object->GetHandle() : Handle{}) {}
    [[nodiscard]] Object* Target() const { return Object::Resolve(handle); }
    // Prints what was followed and aborts; always on, Release builds included.
    [[noreturn]] static void FollowedNone(const std::type_info& type);

private:
    friend class CloneContext;
    Handle handle;
};

// Walks the Refs a component (or a record inside it) lists in its Refs(RefVisitor&).
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(RefBase& ref) = 0;

    void operator()(RefBase& ref) { Visit(ref); }
    template <class T>
    void operator()(std::vector<T>& list) {
        for (T& item : list) {
            (*this)(item);
        }
    }
    template <class R>
    requires requires(R r, RefVisitor& v) { r.Refs(v); }
    void operator()(R& record) { record.Refs(*this); }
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
        if (!target) {
            FollowedNone(typeid(T));
        }
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

}  // namespace engine
