#include "engine/core/CloneContext.h"

namespace engine {
namespace {
thread_local CloneContext* active = nullptr;
}

RefBase::RefBase(const RefBase& other) : handle(other.handle) {
    if (CloneContext* context = CloneContext::Active()) {
        context->Note(*this);
    }
}

CloneContext::CloneContext() : previous(active) {
    active = this;
}

CloneContext::~CloneContext() {
    active = previous;
}

CloneContext* CloneContext::Active() {
    return active;
}

void CloneContext::Map(const Object& original, const Object& copy) {
    copies[original.GetHandle().index] = copy.GetHandle();
}

void CloneContext::Remap() {
    for (RefBase* ref : refs) {
        Handle& h = ref->handle;
        if (Object::Resolve(h) == nullptr) {
            continue;
        }
        auto it = copies.find(h.index);
        if (it != copies.end()) {
            h = it->second;
        }
    }
    refs.clear();
}

}  // namespace engine
