#pragma once
// World: every object, routine and volume of the running game, and the frame loop.
//
// One frame (Step), always in this order:
//   1. advance time by the given real step (game time stays still while paused)
//   2. poll input                                  (FrameHooks::PollInput)
//   3. Start of components in their first frame, by execution order, then creation order
//   4. trigger contacts found since the previous frame, reported to both objects
//   5. Update of every active and enabled component, by execution order, then creation order
//   6. routines whose wait is over: one-frame waits, then timed waits
//   7. render                                      (FrameHooks::Render)
//   8. end of frame: end-of-frame waits, deferred destroys, a pending scene load (stored
//      progress is flushed before the old scene goes: FrameHooks::BeforeSceneUnload; then the
//      deferred destroys the new scene's Awake calls asked for, so those objects never start),
//      then FrameHooks::EndOfFrame (screen captures, presenting the frame); then the memory of
//      every object destroyed during the frame is freed, and last each service's EndOfFrame
//      (the preference store's flush when one is due).
//
// Game code reaches the World through the free functions below (Instantiate, Destroy, ...) and
// through World::Current(): the World whose frame is running, or else the most recently created
// World still alive. Routine waits read the clock of the World that runs the routine.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// A stage of the frame that a layer above the core provides: the trigger contacts found since
// the previous frame (step 4), which the physics reports once a World has volumes.
class ContactStage {
public:
    virtual ~ContactStage() = default;
    virtual void ReportContacts() = 0;
};

// What the application adds to each frame; the headless default does nothing.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void PollInput() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // Before the objects of a scene are destroyed: flush stored data and the like.
    virtual void BeforeSceneUnload() {}
};

// A service that takes part in the frame. Any type can be a service of a World (see
// World::Service); one derived from this class is also told of the frame's ends and of scene
// loads.
class WorldService {
public:
    virtual ~WorldService() = default;
    // Last of step 8, with the frame's clock.
    virtual void EndOfFrame(const FrameClock& /*clock*/) {}
    // Before the objects of a scene are destroyed, after FrameHooks::BeforeSceneUnload.
    virtual void BeforeSceneUnload() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World& Current();
    [[nodiscard]] static bool HasCurrent();

    // Objects are created active. While a scene is being built, their Awake and OnEnable wait
    // until the build (and its data file) is complete.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a hierarchy with all its components; Refs into the original point into the copy.
    // The copy is a root object where the original is in the world; it is active (and wakes at
    // once) when the original is active itself.
    GameObject& Instantiate(const GameObject& original);
    GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Destroys at the end of the frame (after routines), or at once.
    void Destroy(GameObject& object);
    void DestroyImmediate(GameObject& object);
    // The root of `object` survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    void Step(float realDeltaTime);

    [[nodiscard]] FrameClock& Clock() { return clock; }
    [[nodiscard]] RoutineScheduler& Routines() { return routines; }
    void SetContactStage(ContactStage* stage) { contacts = stage; }
    [[nodiscard]] SceneManager& Scenes() { return scenes; }
    void SetHooks(FrameHooks* hooks);
    [[nodiscard]] FrameHooks& Hooks() { return *hooks; }

    // The World's one service of type S: its input, its renderer registry, its preference
    // store, its random source, ... Each World has its own, so a test sets up exactly the ones
    // it needs (app/AppServices does it for the program, tests/support/TestWorld for tests):
    //
    //   world.Install<PrefsStore>(PrefsStore::Open(folder));   // before anything reads progress
    //   const int lane = world.Service<Random>().Range(0, 3);
    //
    // One asked for before it was installed is made then: by S::MakeDefault() when the type
    // has one, else by its default constructor. A type with neither (the preference store, the
    // data folder: their place must be chosen) stops the program with a message naming it.
    template <class S>
    S& Service() {
        const std::size_t slot = ServiceSlot<S>();
        if (slot < services.size() && services[slot].object) {
            return *static_cast<S*>(services[slot].object.get());
        }
        return Install<S>(MakeService<S>());
    }

    // Puts `service` in place of the World's S (the previous one, if any, goes after it). S is
    // always named, so a derived object lands where its interface is asked for:
    // world.Install<AdSdk>(std::make_unique<LocalAdNetwork>()).
    template <class S>
    S& Install(std::type_identity_t<std::unique_ptr<S>> service) {
        Check(service != nullptr, "World::Install without a service");
        const std::size_t slot = ServiceSlot<S>();
        if (slot >= services.size()) {
            services.resize(slot + 1);
        }
        S& installed = *service;
        WorldService* framed = nullptr;
        if constexpr (std::is_base_of_v<WorldService, S>) {
            framed = service.get();
        }
        const ServiceEntry previous = std::move(services[slot]);
        services[slot] = ServiceEntry{std::shared_ptr<void>(std::move(service)), framed};
        return installed;
    }

    template <class S>
    [[nodiscard]] bool HasService() const {
        const std::size_t slot = ServiceSlot<S>();
        return slot < services.size() && services[slot].object;
    }

    // Objects by creation order (destroyed ones are skipped).
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] std::size_t ObjectCount() const;
    // Destroys asked for in this frame and not yet carried out.
    [[nodiscard]] std::size_t PendingDestroyCount() const { return pendingDestroy.size(); }
    // What the active components add to a --report summary.
    void Report(nlohmann::json& out) const;

    // Scene building: objects created between these calls belong to the new scene and get
    // their Awake and OnEnable in EndSceneBuild.
    void BeginSceneBuild();
    void EndSceneBuild();
    // A build that is given up: its objects are released without any callback.
    void EndSceneBuildWithoutWaking();
    // Destroys every object not kept across scene loads.
    void UnloadSceneObjects();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    // NOTE: the component is held by address. Its memory lives until FreeGraveyard, which
    // takes the entries of destroyed components off the list first; until then a destroyed
    // component reads as such by its released handle.
    struct Entry {
        int order;
        uint64_t serial;
        Component* component;
    };

    void RunStarts();
    void FreeGraveyard();
    void RunUpdates();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void SortComponents();
    // Each service type's place in `services`, the same in every World: a lookup by type is
    // then an index, not a hash of the type's name.
    static std::size_t NextServiceSlot();
    template <class S>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    template <class S>
    static std::unique_ptr<S> MakeService() {
        if constexpr (requires { S::MakeDefault(); }) {
            return S::MakeDefault();
        } else if constexpr (std::is_default_constructible_v<S>) {
            return std::make_unique<S>();
        } else {
            ServiceMissing(typeid(S).name());
        }
    }
    [[noreturn]] static void ServiceMissing(const char* typeName);
    // Scene loads tell the hooks, then the services.
    void BeforeSceneUnload();
    void OnComponentAttached(Component& component);
    // A component was enabled before its first Start: the next RunStarts has work.
    void NoteStartPending() { startsPending = true; }
    [[nodiscard]] bool Building() const { return building; }

    FrameClock clock;
    RoutineScheduler routines{clock};
    ContactStage* contacts = nullptr;  // a service of this World, when it has one
    SceneManager scenes{*this};
    FrameHooks defaultHooks;
    FrameHooks* hooks = &defaultHooks;
    // By ServiceSlot. `framed` is the same object when it takes part in the frame.
    struct ServiceEntry {
        std::shared_ptr<void> object;
        WorldService* framed = nullptr;
    };
    std::vector<ServiceEntry> services;

    // Destroyed objects stay here, skipped, until the end of the frame frees them.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> graveyard;  // scratch of FreeGraveyard
    // Every live component, in execution order and then creation order; and those of them
    // whose type has an Update, in the same order.
    std::vector<Entry> ordered;
    std::vector<Entry> updating;
    bool liveListDirty = false;
    bool orderDirty = false;
    bool updateOrderDirty = false;
    // Set when a component is enabled before it has started: RunStarts walks the list only
    // then, so frames in which nothing new came need not look at every component.
    bool startsPending = false;
    std::vector<Handle> pendingDestroy;
    uint64_t nextSerial = 1;
    bool building = false;
    std::vector<Handle> builtObjects;
};

template <class S>
S& Component::Service() const {
    return gameObject().world().Service<S>();
}

// Free functions on the current World, in the manner game code expects.
GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object);
void DestroyImmediate(GameObject& object);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
