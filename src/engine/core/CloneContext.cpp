/*
 * Turns a table from original slot index to copy handle into new targets for Refs. A Visit that
 * runs before the Map call of its target leaves that Ref on the original.
 */
#include "engine/core/CloneContext.h"

#include <cstdlib>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

void RefBase::FollowedNone(const std::type_info& type) {
    const std::string name = ShortTypeName(type.name());
    LogError("ref", "a Ref<" + name +
                        "> was followed while it points at nothing (never set, or its " + name +
                        " was destroyed); check it (if (ref) ...) before using it");
    std::abort();
}

void CloneContext::Map(const Object& original, const Object& copy) {
    copies[original.GetHandle().index] = copy.GetHandle();
}

void CloneContext::Visit(RefBase& ref) {
    Handle& h = ref.handle;
    // The table is keyed by index alone, so a Ref that resolves to nothing leaves here, before its
    // index could match an entry.
    if (Object::Resolve(h) == nullptr) {
        return;
    }
    auto it = copies.find(h.index);
    if (it != copies.end()) {
        h = it->second;
    }
}

}  // namespace engine
