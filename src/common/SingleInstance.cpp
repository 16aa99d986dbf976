/*
 * Turns a dereference of an empty InstanceRef into a logged error and an abort, so the caller
 * never goes on with a null pointer.
 */
#include "common/SingleInstance.h"

#include <cstdlib>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {

void MissingInstance(const std::type_info& type, const char* placedBy) {
    const std::string name = engine::ShortTypeName(type.name());
    engine::LogError("instance", name + "::Instance was used while no " + name +
                                     " exists; it is placed by " + placedBy);
    std::abort();
}

}  // namespace game
