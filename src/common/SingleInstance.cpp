/*
 * Turns use of an unheld role into a fatal report; the type_info overload passes a shortened name
 * to the string_view one.
 */
#include "common/SingleInstance.h"

#include <cstdlib>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {

void MissingInstance(const std::type_info& type, const char* placedBy) {
    MissingInstance(engine::ShortTypeName(type.name()), placedBy);
}

void MissingInstance(std::string_view name, const char* placedBy) {
    const std::string named(name);
    engine::LogError("instance", named + "::Instance was used while no " + named +
                                     " exists; it is placed by " + placedBy);
    // Must not return: InstanceRef's operator-> would go on to hand back null.
    std::abort();
}

}  // namespace game
