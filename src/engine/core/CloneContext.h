#pragma once
// While a template hierarchy is copied, each original object is mapped to its copy; once all
// copies exist, the Refs each copied component lists (Component::Refs) are re-pointed at the
// matching copy where their target lies inside the template. Refs to anything outside the
// template keep their target. No address of a Ref is kept: a component may build its Refs in
// any way it likes while it is copied.
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class CloneContext final : public RefVisitor {
public:
    void Map(const Object& original, const Object& copy);
    // Re-points one Ref when its target is part of the template.
    void Visit(RefBase& ref) override;

private:
    std::unordered_map<uint32_t, Handle> copies;  // original slot index -> copy
};

}  // namespace engine
