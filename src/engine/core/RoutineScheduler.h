#pragma once
// Runs the frame routines of one World. See Routine.h for what a routine is.
//
// Game code does not call it: a component starts and stops its routines with StartRoutine,
// StopRoutine and StopAllRoutines, which reach the scheduler of its object's World
// (World::Routines). The World resumes it twice a frame: ResumeFrame after the updates,
// ResumeEndOfFrame after rendering.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct FrameClock;

// An Object, so that a RoutineHandle can name it and find it gone.
class RoutineScheduler final : public Object {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component& owner);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;

    // Resumes routines whose wait is over: one-frame waits first, then timed ones and those
    // waiting for another routine, each in the order the routines were started.
    void ResumeFrame();
    void ResumeEndOfFrame();
    [[nodiscard]] bool InEndOfFrame() const { return inEndOfFrame; }
    [[nodiscard]] const FrameClock& Clock() const { return clock; }

    [[nodiscard]] std::size_t RunningCount() const;

private:
    struct Entry {
        Routine::Handle coroutine;
        Handle owner;
        uint32_t generation = 1;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
        // The owner's routines in start order, linked through their slots (0 ends the list).
        uint32_t previousOfOwner = 0;
        uint32_t nextOfOwner = 0;
    };
    // First and last slot of the routines of an owner, by the owner's handle index: stopping an
    // owner's routines (each component of an object that goes) visits only those.
    struct OwnerList {
        uint32_t first = 0;
        uint32_t last = 0;
    };

    void LinkToOwner(uint32_t slot);
    void UnlinkFromOwner(uint32_t slot);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    [[nodiscard]] bool Ready(const Routine::promise_type& p, WaitKind pass) const;
    void RunPass(WaitKind pass);
    void Compact();

    const FrameClock& clock;
    std::vector<Entry> entries{1};  // slot 0 unused: a zero handle is none
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> releasedSlots;
    std::vector<uint32_t> order;  // live slots in start order
    std::vector<OwnerList> byOwner;
    bool inEndOfFrame = false;
};

}  // namespace engine
