#include "engine/core/CloneContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Component.h"

namespace engine {

void RefBase::FollowedNone(const std::type_info& type) {
    const std::string name = ShortTypeName(type.name());
    std::fprintf(stderr,
                 "fatal: a Ref<%s> was followed while it points at nothing (never set, or its "
                 "%s was destroyed); check it (if (ref) ...) before using it\n",
                 name.c_str(), name.c_str());
    std::fflush(stderr);
    std::abort();
}

void CloneContext::Map(const Object& original, const Object& copy) {
    copies[original.GetHandle().index] = copy.GetHandle();
}

void CloneContext::Visit(RefBase& ref) {
    Handle& h = ref.handle;
    if (Object::Resolve(h) == nullptr) {
        return;
    }
    auto it = copies.find(h.index);
    if (it != copies.end()) {
        h = it->second;
    }
}

}  // namespace engine
