/*
 * Recycles coroutine frame memory by size and records, at each co_await, what a routine waits for.
 * Allocate and Release compute the size class alike, so Release must get the same size as Allocate
 * did. The await_transform overloads fill in the promise, and RoutineScheduler::Ready later
 * compares it with the clock. The pool is one static object without a lock, so calls must not
 * overlap across threads.
 */
#include <array>
#include <new>

#include "engine/core/Check.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 64;  // frames up to 4 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, CLASSES> free{};
    std::size_t systemAllocations = 0;
    ~Pool() {
        for (FreeBlock* head : free) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Rounds up to whole granules, counted from 0: 64 bytes give class 0, 65 give 1, 4096 give 63, the
// last pooled one. Size 0 wraps around to a huge class and so bypasses the pool.
std::size_t ClassOf(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE - 1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    if (c >= CLASSES) {
        ++pool.systemAllocations;
        return ::operator new(size);
    }
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    ++pool.systemAllocations;
    // The whole class size, not just what was asked: a 65-byte request gets 128 bytes, so the
    // block can later serve a 128-byte one.
    return ::operator new((c + 1) * GRANULE);
}

void RoutineFramePool::Release(void* block, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= CLASSES) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

std::size_t RoutineFramePool::SystemAllocations() {
    return ThePool().systemAllocations;
}

bool RoutineHandle::IsRunning() const {
    // Only a scheduler ever makes a handle that names it.
    const auto* runner = static_cast<const RoutineScheduler*>(Object::Resolve(scheduler));
    return runner && runner->IsRunning(*this);
}

namespace {
const FrameClock& ClockOf(const Routine::promise_type& p) {
    Check(p.scheduler != nullptr, "a routine waits before StartRoutine started it");
    return p.scheduler->Clock();
}

// The frame number keeps a NextFrame or timed wait from ending in the frame it began: Ready wants
// waitFrame below the current count.
void Stamp(Routine::promise_type& p, WaitKind kind) {
    p.wait = kind;
    p.waitFrame = ClockOf(p).frameCount;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Stamp(*this, WaitKind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    Stamp(*this, WaitKind::GameSeconds);
    wakeTime = ClockOf(*this).gameTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    Stamp(*this, WaitKind::RealSeconds);
    wakeTime = ClockOf(*this).realTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    Stamp(*this, WaitKind::EndOfFrame);
    // Asked for during the end of a frame, it means the end of the next one.
    if (scheduler->InEndOfFrame()) {
        ++waitFrame;
    }
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRoutine w) {
    Stamp(*this, WaitKind::Routine);
    // Only the handle is kept; if that routine has already ended, the wait still lasts until a
    // later frame's timed pass.
    awaited = w.routine;
    return {};
}

}  // namespace engine
