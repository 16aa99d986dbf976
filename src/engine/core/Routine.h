#pragma once
// Frame routines: C++20 coroutines that run across frames.
//
//   Routine Blinking(Ref<GameObject> target) {
//       while (target) { ...; co_await WaitSeconds(0.2f); }
//   }
//   RoutineHandle h = StartRoutine(Blinking(ref));   // on a Component
//
// Starting a routine runs it at once up to its first wait. The waits:
//   co_await NextFrame();            resumes in the routine step of the next frame
//   co_await WaitSeconds(s);         after s seconds of game time (stops while time is paused)
//   co_await WaitRealSeconds(s);     after s seconds of real time
//   co_await EndOfFrame();           at the end of this frame, after rendering
//   co_await WaitRoutine(handle);    until another routine has finished
// A routine belongs to the component that started it. It ends when it returns, when it is
// stopped through its handle, or when that component's object is deactivated or destroyed
// (a reactivated object does not resume it). Arguments are copied into the routine's frame:
// take them by value and hold scene objects through Ref, never raw pointers or references.
// Frames come from a recycled pool, so routines started in steady state allocate nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/Object.h"

namespace engine {

class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Routine };

struct NextFrame {};
// Constructors rather than bare aggregates: clang (the fuzz build) has no parenthesized
// aggregate initialization yet.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
};
struct WaitRealSeconds {
    explicit WaitRealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
};
struct EndOfFrame {};

// Names one started routine and the scheduler that runs it, so it answers for itself in any
// World, and reads as not running once that scheduler is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(Handle scheduler, uint32_t slot, uint32_t generation)
        : scheduler(scheduler), slot(slot), generation(generation) {}
    // True while the routine exists: started and neither finished nor stopped.
    [[nodiscard]] bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    [[nodiscard]] Handle Scheduler() const { return scheduler; }
    [[nodiscard]] uint32_t Slot() const { return slot; }
    [[nodiscard]] uint32_t Generation() const { return generation; }

private:
    Handle scheduler;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

struct WaitRoutine {
    RoutineHandle routine;
};

// Recycled memory for coroutine frames, by size class.
class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size);
    // Blocks obtained from the system so far (for tests and reports).
    [[nodiscard]] static std::size_t SystemAllocations();
};

// A routine called without StartRoutine would do nothing at all, so its result must be used.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;
        uint64_t waitFrame = 0;  // frame in which the wait began (end-of-frame: its target frame)
        RoutineHandle awaited;
        // The scheduler that runs this routine: its clock stamps the waits, whichever World
        // was created last.
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitRoutine w);

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) {
            RoutineFramePool::Release(block, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) {
            handle.destroy();
        }
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
