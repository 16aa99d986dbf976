#include "common/SingleInstance.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Component.h"

namespace game {

void MissingInstance(const std::type_info& type, const char* placedBy) {
    const std::string name = engine::ShortTypeName(type.name());
    // The log lives above this layer; a fatal line goes straight to stderr before the abort.
    std::fprintf(stderr, "fatal: %s::Instance was used while no %s exists; it is placed by %s\n",
                 name.c_str(), name.c_str(), placedBy);
    std::fflush(stderr);
    std::abort();
}

}  // namespace game
