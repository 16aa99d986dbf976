#pragma once
// While a template hierarchy is copied, every Ref copied along with its components is noted
// here; once all copies exist, Refs whose target lies inside the template are re-pointed at the
// matching copy. Refs to anything outside the template keep their target.
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    [[nodiscard]] static CloneContext* Active();

    void Map(const Object& original, const Object& copy);
    void Note(RefBase& ref) { refs.push_back(&ref); }
    // Re-points the noted Refs; call after every copy of the hierarchy exists.
    void Remap();

private:
    std::unordered_map<uint32_t, Handle> copies;  // original slot index -> copy
    std::vector<RefBase*> refs;
    CloneContext* previous;
};

}  // namespace engine
