#pragma once
// The single-instance rules of the game's controllers, reached through a class-wide Instance:
//
//   KeepFirst            services: a second copy destroys its own object at once; the first
//                        one stays and is kept across scene loads
//   KeepFirstEndOfFrame  the same, but the newcomer's object goes at the end of the frame
//   ReplaceOlder         scene controllers: the newcomer destroys the older one's whole object
//                        at once and takes over
//   TakeWhenFree         take the role only when nobody holds it; never destroy anything
//
// Call Claim in Awake and Release in OnDestroy.
//
// The class-wide Instance is an InstanceRef that says who places it:
//
//   static inline game::InstanceRef<GameManager> Instance{"the Gameplay scene's GameManager
//   object"};
//
// Reading it through -> or * while nobody holds the role stops the game at once, in every
// build, with a message naming the service and what should have placed it. Code that can run
// without the service asks first: `if (GameManager* m = GameManager::Instance.Get())`.
#include <string_view>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Prints which service was missing and who places it, then aborts.
[[noreturn]] void MissingInstance(const std::type_info& type, const char* placedBy);
[[noreturn]] void MissingInstance(std::string_view name, const char* placedBy);

template <class T>
class InstanceRef : public engine::Ref<T> {
public:
    explicit InstanceRef(const char* placedBy) : placedBy(placedBy) {}
    InstanceRef(const InstanceRef&) = delete;
    InstanceRef& operator=(const InstanceRef&) = delete;
    using engine::Ref<T>::operator=;

    T* operator->() const {
        T* target = this->Get();
        if (!target) {
            MissingInstance(typeid(T), placedBy);
        }
        return target;
    }
    T& operator*() const { return *operator->(); }
    [[nodiscard]] const char* PlacedBy() const { return placedBy; }

private:
    const char* placedBy;
};

enum class InstanceRule { KeepFirst, KeepFirstEndOfFrame, ReplaceOlder, TakeWhenFree };

// Returns true when `self` now holds the role.
template <class T>
bool ClaimInstance(engine::Ref<T>& instance, T& self, InstanceRule rule) {
    T* current = instance.Get();
    if (current == &self) {
        return true;
    }
    switch (rule) {
        case InstanceRule::KeepFirst:
        case InstanceRule::KeepFirstEndOfFrame:
            if (current) {
                if (rule == InstanceRule::KeepFirst) {
                    engine::DestroyImmediate(self.gameObject());
                } else {
                    engine::Destroy(self.gameObject());
                }
                return false;
            }
            instance = &self;
            engine::DontDestroyOnLoad(self.gameObject());
            return true;
        case InstanceRule::ReplaceOlder:
            if (current) {
                engine::DestroyImmediate(current->gameObject());
            }
            instance = &self;
            return true;
        case InstanceRule::TakeWhenFree:
            if (current) {
                return false;
            }
            instance = &self;
            return true;
    }
    return false;
}

template <class T>
void ReleaseInstance(engine::Ref<T>& instance, T& self) {
    if (instance.Get() == &self) {
        instance = nullptr;
    }
}

}  // namespace game
