/*
 * Keeps the process-wide slot table that turns a Handle into a live object or nullptr.
 * Construction acquires a slot, ReleaseHandle gives it back, and Resolve accepts a handle only if
 * its generation still matches. The tables have no lock, so objects must not be created, destroyed
 * or resolved on several threads at once.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero handle always reads as none.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

Handle Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

}  // namespace

Object::Object() : handle(Acquire(this)) {}

Object::Object(const Object&) : handle(Acquire(this)) {}

Object::~Object() {
    ReleaseHandle();
}

// Clearing the handle makes a second call do nothing, so an object released early can still run
// its destructor later.
void Object::ReleaseHandle() {
    if (handle.index == 0) {
        return;
    }
    auto& slot = Slots()[handle.index];
    slot.object = nullptr;
    // A handle {5, 1} stops resolving here because slot 5 moves to generation 2, even after
    // another object takes the slot.
    ++slot.generation;
    FreeSlots().push_back(handle.index);
    handle = {};
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) {
        return nullptr;
    }
    auto& slots = Slots();
    if (h.index >= slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

}  // namespace engine
