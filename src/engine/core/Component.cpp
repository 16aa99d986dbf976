/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable callbacks, and passes
 * its routines to the World's scheduler with the component as their owner. The routine calls go
 * through the owner, so they need an attached component.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component(const Component& other) : Object(other), isEnabled(other.isEnabled) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (value == isEnabled) {
        return;
    }
    isEnabled = value;
    // Only the flag changes here; GameObject reads it when it activates the object and calls
    // OnEnable then.
    if (!owner || !awoken || !owner->activeInHierarchy()) {
        return;
    }
    if (value && !onEnableCalled) {
        // Marked before the callback, so an OnEnable that calls SetEnabled(false) still gets its
        // OnDisable.
        MarkEnabled();
        OnEnable();
    } else if (!value && onEnableCalled) {
        onEnableCalled = false;
        OnDisable();
    }
}

void Component::MarkEnabled() {
    onEnableCalled = true;
    if (!started) {
        owner->world().NoteStartPending();
    }
}

bool Component::isActiveAndEnabled() const {
    return owner && isEnabled && onEnableCalled && owner->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner->world().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    owner->world().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    owner->world().Routines().StopOwnedBy(*this);
}

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "engine::Transform" becomes "Transform"; a name without "::" stays whole.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
