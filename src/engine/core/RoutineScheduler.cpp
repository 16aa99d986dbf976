#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Slack for comparing accumulated time with a wake-up time, so that 30 steps of 1/60 s count
// as half a second.
constexpr double TIME_EPSILON = 1e-7;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t slot : order) {
        Entry& e = entries[slot];
        if (e.alive && e.coroutine) {
            e.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) {
        return {};
    }
    // An object on its way out (OnDestroy) starts nothing: the routine would outlive it.
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().IsDestroyed()) {
        coroutine.destroy();
        return {};
    }
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[slot];
    e.coroutine = coroutine;
    e.owner = owner.GetHandle();
    e.alive = true;
    e.running = false;
    e.stopRequested = false;
    order.push_back(slot);
    LinkToOwner(slot);
    coroutine.promise().scheduler = this;
    RoutineHandle handle(GetHandle(), slot, e.generation);
    Resume(slot);
    return handle;
}

void RoutineScheduler::LinkToOwner(uint32_t slot) {
    Entry& e = entries[slot];
    const uint32_t index = e.owner.index;
    if (index >= byOwner.size()) {
        // Handle indices are reused, so this stops growing once the scene has settled.
        byOwner.resize(index + 1);
    }
    OwnerList& list = byOwner[index];
    e.previousOfOwner = list.last;
    e.nextOfOwner = 0;
    if (list.last) {
        entries[list.last].nextOfOwner = slot;
    } else {
        list.first = slot;
    }
    list.last = slot;
}

// The unlinked entry keeps its next slot: a walk of the list standing on it still finds the
// rest (a slot is reused only after Compact).
void RoutineScheduler::UnlinkFromOwner(uint32_t slot) {
    Entry& e = entries[slot];
    OwnerList& list = byOwner[e.owner.index];
    if (e.previousOfOwner) {
        entries[e.previousOfOwner].nextOfOwner = e.nextOfOwner;
    } else {
        list.first = e.nextOfOwner;
    }
    if (e.nextOfOwner) {
        entries[e.nextOfOwner].previousOfOwner = e.previousOfOwner;
    } else {
        list.last = e.previousOfOwner;
    }
    e.previousOfOwner = 0;
}

void RoutineScheduler::Resume(uint32_t slot) {
    entries[slot].running = true;
    Routine::Handle coroutine = entries[slot].coroutine;
    coroutine.promise().wait = WaitKind::None;
    coroutine.resume();
    // The entry may have moved: starting routines inside the resume can grow the table.
    Entry& e = entries[slot];
    e.running = false;
    // The running flag is cleared first; otherwise Finish would only note another stop request and
    // the coroutine would never be destroyed.
    if (e.stopRequested || coroutine.done()) {
        Finish(slot);
    }
}

void RoutineScheduler::Finish(uint32_t slot) {
    Entry& e = entries[slot];
    if (!e.alive) {
        return;
    }
    if (e.running) {
        e.stopRequested = true;  // destroyed once it reaches its next wait
        return;
    }
    Routine::Handle coroutine = e.coroutine;
    e.alive = false;
    e.coroutine = nullptr;
    ++e.generation;
    UnlinkFromOwner(slot);
    // The slot is reused only after Compact has taken it off the order list.
    releasedSlots.push_back(slot);
    coroutine.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) {
        Finish(handle.Slot());
    }
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
    const Handle h = owner.GetHandle();
    if (h.index >= byOwner.size()) {
        return;
    }
    // In start order. Finishing one may finish others (a routine's locals going out of scope),
    // and routines started meanwhile join the end of the list: each is read when reached.
    for (uint32_t slot = byOwner[h.index].first; slot != 0;) {
        const uint32_t next = entries[slot].nextOfOwner;
        if (entries[slot].alive && entries[slot].owner == h) {
            Finish(slot);
        }
        slot = next;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Scheduler() != GetHandle() || handle.Slot() == 0 ||
        handle.Slot() >= entries.size()) {
        return false;
    }
    const Entry& e = entries[handle.Slot()];
    return e.alive && !e.stopRequested && e.generation == handle.Generation();
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, WaitKind pass) const {
    switch (pass) {
        case WaitKind::NextFrame:
            return p.wait == WaitKind::NextFrame && p.waitFrame < clock.frameCount;
        // This pass serves three kinds of wait: game time, real time and waiting for another
        // routine.
        case WaitKind::GameSeconds:
            // Even WaitSeconds(0) therefore lasts until the next frame.
            if (p.waitFrame >= clock.frameCount) {
                return false;
            }
            if (p.wait == WaitKind::GameSeconds) {
                return clock.gameTime + TIME_EPSILON >= p.wakeTime;
            }
            if (p.wait == WaitKind::RealSeconds) {
                return clock.realTime + TIME_EPSILON >= p.wakeTime;
            }
            if (p.wait == WaitKind::Routine) {
                // An empty or outdated handle ends the wait at once. If the awaited routine
                // finishes earlier in this frame's passes, the waiter resumes in the same frame;
                // if it comes later in the list, the waiter resumes in the next one.
                return !IsRunning(p.awaited);
            }
            return false;
        case WaitKind::EndOfFrame:
            return p.wait == WaitKind::EndOfFrame && p.waitFrame <= clock.frameCount;
        default:
            return false;
    }
}

void RoutineScheduler::RunPass(WaitKind pass) {
    // Routines started during the pass join the list but wait for their own turn.
    std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t slot = order[i];
        // Looked up anew for each slot, since Resume may have moved the table.
        Entry& e = entries[slot];
        if (!e.alive || e.running || e.stopRequested) {
            continue;
        }
        if (Ready(e.coroutine.promise(), pass)) {
            Resume(slot);
        }
    }
}

void RoutineScheduler::ResumeFrame() {
    RunPass(WaitKind::NextFrame);
    RunPass(WaitKind::GameSeconds);
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame = true;
    RunPass(WaitKind::EndOfFrame);
    inEndOfFrame = false;
    Compact();
}

// Must not run during a pass, whose loop relies on order not shrinking. Dead slots leave order
// before they become free; a slot reused earlier would be listed twice and visited twice per pass.
void RoutineScheduler::Compact() {
    std::erase_if(order, [this](uint32_t slot) { return !entries[slot].alive; });
    freeSlots.insert(freeSlots.end(), releasedSlots.begin(), releasedSlots.end());
    releasedSlots.clear();
}

std::size_t RoutineScheduler::RunningCount() const {
    // Counts only live entries, because order can hold finished slots until the next Compact.
    return static_cast<std::size_t>(
        std::count_if(order.begin(), order.end(), [this](uint32_t s) { return entries[s].alive; }));
}

}  // namespace engine
