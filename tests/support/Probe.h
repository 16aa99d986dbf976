#pragma once
// Probe: a component that writes every callback it hears into a shared CallLog as
// "<label>.<Callback>", and runs an optional action on each, so that a test can script what a
// component does and read back the order in which the engine called it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

namespace engine::probe {

class CallLog {
public:
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines so far, and a fresh start.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
};

class Probe : public ComponentT<Probe> {
public:
    using Action = std::function<void(Probe&)>;

    Probe() = default;
    Probe(CallLog& log, std::string label) : log(&log), label(std::move(label)) {}

    CallLog* log = nullptr;
    std::string label;
    Action onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    std::function<void(Probe&, Collider&)> onTrigger;

    void Record(const std::string& what) const {
        if (log) {
            log->Add(label + "." + what);
        }
    }

    void Awake() override { Hear("Awake", onAwake); }
    void OnEnable() override { Hear("OnEnable", onEnable); }
    void Start() override { Hear("Start", onStart); }
    void Update() override { Hear("Update", onUpdate); }
    void OnDisable() override { Hear("OnDisable", onDisable); }
    void OnDestroy() override { Hear("OnDestroy", onDestroy); }
    void OnTriggerEnter(Collider& other) override {
        Record("OnTriggerEnter(" + other.gameObject().name + ")");
        if (onTrigger) {
            onTrigger(*this, other);
        }
    }

private:
    void Hear(const char* what, const Action& action) {
        Record(what);
        if (action) {
            // Run from a copy: an action may replace itself.
            Action run = action;
            run(*this);
        }
    }
};

// A probe type of its own with an execution order, for ordering between types.
template <int ORDER>
class OrderedProbe : public ComponentT<OrderedProbe<ORDER>, Probe> {
public:
    using ComponentT<OrderedProbe<ORDER>, Probe>::ComponentT;
    [[nodiscard]] int ExecutionOrder() const override { return ORDER; }
};

// A routine that writes `line` into the log in every frame after its first, until it is stopped.
inline Routine Ticking(CallLog* log, std::string line) {
    for (;;) {
        co_await NextFrame();
        log->Add(line);
    }
}

// A test whose objects each carry a probe named after them, all writing into one log.
class ProbeTest : public ::testing::Test {
protected:
    Probe& Make(const char* name, Transform* parent = nullptr) {
        return world->CreateObject(name, parent).AddComponent<Probe>(log, name);
    }

    CallLog log;  // before the world: its objects still write into the log as it ends
    testing_support::TestWorld world;
};

// Frame hooks that write the application's steps into the same log.
class HookProbe : public FrameHooks {
public:
    explicit HookProbe(CallLog& log) : log(&log) {}
    void PollInput() override { log->Add("hooks.PollInput"); }
    void Render() override { log->Add("hooks.Render"); }
    void EndOfFrame() override { log->Add("hooks.EndOfFrame"); }
    void BeforeSceneUnload() override { log->Add("hooks.BeforeSceneUnload"); }

private:
    CallLog* log;
};

}  // namespace engine::probe
