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
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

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
