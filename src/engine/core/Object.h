#pragma once
// Base of everything a Ref<T> can point at: game objects, transforms and components.
//
// Each Object owns a slot in a process-wide table: an index plus a generation. Destroying the
// object bumps the generation, so every Ref still holding the old pair reads as none from then
// on. Copying an Object gives the copy a slot of its own.
#include <cstdint>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is "none"
    uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }  // a slot is never copied
    virtual ~Object();

    [[nodiscard]] Handle GetHandle() const { return handle; }

    // The live object behind a handle, or nullptr when it was destroyed.
    [[nodiscard]] static Object* Resolve(Handle h);

protected:
    // Makes every Ref to this object read as none while its memory lives on for a while
    // (objects destroyed during a callback are freed at the end of the frame).
    void ReleaseHandle();
    friend class World;

private:
    Handle handle;
};

}  // namespace engine
