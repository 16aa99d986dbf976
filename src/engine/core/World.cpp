#include "engine/core/World.h"

#include <cxxabi.h>
#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/CloneContext.h"

namespace engine {
namespace {
// Whether a component still lives: destroying it releases its handle at once.
bool IsLive(const Component& component) {
    return component.GetHandle().index != 0;
}

// Worlds alive, oldest first; and the one whose frame or teardown is under way, if any.
std::vector<World*>& Alive() {
    static std::vector<World*> alive;
    return alive;
}
World* running = nullptr;

// Makes `world` the current one while it runs its frame, so that game code called from it
// (Time, Instantiate, ...) reaches that world and not one created after it.
class RunningWorld {
public:
    explicit RunningWorld(World& world) : outer(running) { running = &world; }
    ~RunningWorld() { running = outer; }
    RunningWorld(const RunningWorld&) = delete;
    RunningWorld& operator=(const RunningWorld&) = delete;

private:
    World* outer;
};
}  // namespace

std::size_t World::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::ServiceMissing(const char* typeName) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : typeName;
    std::free(readable);
    const std::string what = "World::Service<" + name + ">: this World was given none";
    CheckFailed(what.c_str(), __FILE__, __LINE__);
}

void World::BeforeSceneUnload() {
    hooks->BeforeSceneUnload();
    for (std::size_t i = 0; i < services.size(); ++i) {
        if (WorldService* service = services[i].framed) {
            service->BeforeSceneUnload();
        }
    }
}

World::World() {
    Alive().push_back(this);
}

World::~World() {
    const RunningWorld run(*this);
    // By index: an OnDestroy may still create objects.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i].get();
        if (object && !object->destroyed && !object->transform().Parent()) {
            DestroyNow(*object);
        }
    }
    objects.clear();
    std::erase(Alive(), this);
}

World& World::Current() {
    Check(HasCurrent(), "World::Current() with no World");
    return running ? *running : *Alive().back();
}

bool World::HasCurrent() {
    return running || !Alive().empty();
}

void World::SetHooks(FrameHooks* newHooks) {
    hooks = newHooks ? newHooks : &defaultHooks;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *object;
    go.awakePending = building;
    go.sceneSerial = nextSerial++;
    objects.push_back(std::move(object));
    if (building) {
        builtObjects.push_back(go.GetHandle());
    }
    if (parent) {
        go.transform().SetParent(parent, false);
    }
    return go;
}

void World::OnComponentAttached(Component& component) {
    component.creationSerial = nextSerial++;
    int order = component.ExecutionOrder();
    if (!ordered.empty() && order < ordered.back().order) {
        orderDirty = true;
    }
    ordered.push_back({order, component.creationSerial, &component});
    if (component.HasUpdate()) {
        if (!updating.empty() && order < updating.back().order) {
            updateOrderDirty = true;
        }
        updating.push_back({order, component.creationSerial, &component});
    }
}

namespace {

struct CopyJob {
    const GameObject* original;
    GameObject* copy;
};

}  // namespace

GameObject& World::Instantiate(const GameObject& original) {
    CloneContext context;
    std::vector<CopyJob> jobs;
    // Objects first, so that every component copy can find its target's copy.
    std::function<GameObject&(const GameObject&, Transform*)> copyTree =
        [&](const GameObject& src, Transform* parent) -> GameObject& {
        GameObject& dst = CreateObject(src.name, nullptr);
        dst.tag = src.tag;
        dst.isActive = src.isActive;
        dst.awakePending = true;
        dst.transform().SetLocalPosition(src.transform().LocalPosition());
        dst.transform().SetLocalRotation(src.transform().LocalRotation());
        dst.transform().SetLocalScale(src.transform().LocalScale());
        if (parent) {
            dst.transform().SetParent(parent, false);
        }
        context.Map(src, dst);
        context.Map(src.transform(), dst.transform());
        jobs.push_back({&src, &dst});
        for (Transform* child : src.transform().Children()) {
            copyTree(child->gameObject(), &dst.transform());
        }
        return dst;
    };
    GameObject& root = copyTree(original, nullptr);
    // The copy has no parent: it takes the original's world position and rotation (and keeps
    // its local scale).
    if (original.transform().Parent()) {
        root.transform().SetPosition(original.transform().Position());
        root.transform().SetRotation(original.transform().Rotation());
    }
    std::vector<Component*> copies;
    for (const CopyJob& job : jobs) {
        for (const auto& component : job.original->components) {
            std::unique_ptr<Component> copy = component->Clone();
            context.Map(*component, *copy);
            copies.push_back(copy.get());
            job.copy->Attach(std::move(copy));
        }
    }
    // Every copy exists now: the Refs each one lists can find their targets' copies.
    for (Component* copy : copies) {
        copy->Refs(context);
    }
    for (const CopyJob& job : jobs) {
        job.copy->awakePending = building;
    }
    if (!building && root.activeInHierarchy()) {
        root.Activate();
    }
    return root;
}

GameObject& World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    bool wasActive = original.isActive;
    // Place the copy before it wakes, so that Awake and OnEnable see where it is.
    const_cast<GameObject&>(original).isActive = false;
    GameObject& copy = Instantiate(original);
    const_cast<GameObject&>(original).isActive = wasActive;
    if (parent) {
        copy.transform().SetParent(parent, false);
    }
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    copy.SetActive(wasActive);
    return copy;
}

void World::Destroy(GameObject& object) {
    pendingDestroy.push_back(object.GetHandle());
}

void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform().Root().gameObject().keepOnLoad = true;
}

// Callbacks and routines end at once and every Ref reads as none; the memory is freed at the
// end of the frame, since the caller may be a callback of the object itself.
void World::DestroyNow(GameObject& object) {
    if (object.destroyed) {
        return;
    }
    if (object.activeInHierarchy() && !object.awakePending) {
        object.Deactivate();
    }
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& go) {
        tree.push_back(&go);
        for (Transform* child : go.transform().Children()) {
            collect(child->gameObject());
        }
    };
    collect(object);
    for (GameObject* go : tree) {
        go->destroyed = true;
    }
    // Still enabled when a callback destroyed the object in the middle of its deactivation:
    // every OnDisable comes before any OnDestroy (and takes colliders out of the physics).
    // By index: a callback may still add components.
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component& c = *go->components[i];
            if (c.onEnableCalled) {
                c.onEnableCalled = false;
                c.OnDisable();
            }
        }
    }
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component& c = *go->components[i];
            routines.StopOwnedBy(c);
            if (c.awoken && !c.destroyed) {
                c.destroyed = true;
                c.OnDestroy();
            }
        }
    }
    object.transform().SetParent(nullptr, true);
    for (GameObject* go : tree) {
        for (auto& c : go->components) {
            c->ReleaseHandle();
        }
        go->transform().ReleaseHandle();
        go->ReleaseHandle();
    }
    // The memory goes in FreeGraveyard; until then the list skips destroyed objects.
    liveListDirty = true;
}

void World::FlushDestroys() {
    // By index: an OnDestroy may ask for more destroys, which go in this same flush.
    for (std::size_t i = 0; i < pendingDestroy.size(); ++i) {
        if (auto* go = static_cast<GameObject*>(Object::Resolve(pendingDestroy[i]))) {
            DestroyNow(*go);
        }
    }
    pendingDestroy.clear();
}

void World::FreeGraveyard() {
    // Any order will do: a Transform unlinks itself from its parent and children when it goes.
    if (!liveListDirty) {
        return;
    }
    liveListDirty = false;
    // Off the live lists first, so that nothing a destructor does can meet a half-erased list
    // or a component about to be freed.
    for (auto& o : objects) {
        if (o->destroyed) {
            graveyard.push_back(std::move(o));
        }
    }
    std::erase_if(objects, [](const auto& o) { return !o; });
    std::erase_if(ordered, [](const Entry& e) { return !IsLive(*e.component); });
    std::erase_if(updating, [](const Entry& e) { return !IsLive(*e.component); });
    graveyard.clear();
}

void World::SortComponents() {
    // Serials are unique, so this order is total: std::sort keeps it without the temporary
    // buffer a stable sort would allocate.
    const auto before = [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    };
    if (orderDirty) {
        std::sort(ordered.begin(), ordered.end(), before);
        orderDirty = false;
    }
    if (updateOrderDirty) {
        std::sort(updating.begin(), updating.end(), before);
        updateOrderDirty = false;
    }
}

void World::RunStarts() {
    SortComponents();
    if (!startsPending) {
        return;
    }
    // A component enabled from here on (by a Start, or ahead of the place the walk has
    // reached) sets the flag again, so a later frame walks for it.
    startsPending = false;
    std::size_t count = ordered.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = ordered[i].component;
        if (IsLive(*c) && !c->started && c->onEnableCalled && c->owner->activeInHierarchy()) {
            c->started = true;
            c->Start();
        }
    }
}

void World::RunUpdates() {
    SortComponents();
    std::size_t count = updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updating[i].component;
        if (IsLive(*c) && c->started && c->onEnableCalled && c->owner->activeInHierarchy()) {
            c->Update();
        }
    }
}

void World::Step(float realDeltaTime) {
    const RunningWorld run(*this);
    ++clock.frameCount;
    clock.realDeltaTime = realDeltaTime;
    clock.realTime += realDeltaTime;
    clock.deltaTime = clock.paused ? 0.0f : realDeltaTime;
    clock.gameTime += clock.deltaTime;

    hooks->PollInput();
    RunStarts();
    if (contacts) {
        contacts->ReportContacts();
    }
    RunUpdates();
    routines.ResumeFrame();
    hooks->Render();

    routines.ResumeEndOfFrame();
    FlushDestroys();
    scenes.RunPendingLoad();
    // What the new scene's Awake calls asked to destroy goes before its first frame.
    FlushDestroys();
    hooks->EndOfFrame();
    FreeGraveyard();
    // By index: a service may still ask for another one.
    for (std::size_t i = 0; i < services.size(); ++i) {
        if (WorldService* service = services[i].framed) {
            service->EndOfFrame(clock);
        }
    }
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] && !objects[i]->destroyed) {
            visit(*objects[i]);
        }
    }
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects) {
        if (o && !o->destroyed && o->name == name) {
            return o.get();
        }
    }
    return nullptr;
}

std::size_t World::ObjectCount() const {
    return static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [](const auto& o) { return o && !o->destroyed; }));
}

void World::Report(nlohmann::json& out) const {
    for (const Entry& e : ordered) {
        const Component* c = e.component;
        if (IsLive(*c) && c->isActiveAndEnabled()) {
            c->Report(out);
        }
    }
}

void World::BeginSceneBuild() {
    building = true;
    builtObjects.clear();
}

void World::EndSceneBuild() {
    building = false;
    std::vector<GameObject*> built;
    for (Handle h : builtObjects) {
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) {
            go->awakePending = false;
            built.push_back(go);
        }
    }
    builtObjects.clear();
    struct Waking {
        int order;
        uint64_t serial;
        Handle component;
    };
    std::vector<Waking> wake;
    for (GameObject* go : built) {
        if (go->activeInHierarchy()) {
            ++go->activations;
            for (auto& c : go->components) {
                wake.push_back({c->ExecutionOrder(), c->creationSerial, c->GetHandle()});
            }
        }
    }
    std::stable_sort(wake.begin(), wake.end(), [](const Waking& a, const Waking& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (const Waking& e : wake) {
        auto* c = static_cast<Component*>(Object::Resolve(e.component));
        if (c && !c->awoken && c->owner->activeInHierarchy()) {
            c->awoken = true;
            c->Awake();
        }
    }
    for (const Waking& e : wake) {
        auto* c = static_cast<Component*>(Object::Resolve(e.component));
        if (c && c->awoken && c->isEnabled && !c->onEnableCalled && c->owner->activeInHierarchy()) {
            c->MarkEnabled();
            c->OnEnable();
        }
    }
}

void World::EndSceneBuildWithoutWaking() {
    building = false;
    builtObjects.clear();
}

void World::UnloadSceneObjects() {
    std::vector<Handle> roots;
    for (const auto& o : objects) {
        if (o && !o->destroyed && !o->transform().Parent() && !o->keepOnLoad) {
            roots.push_back(o->GetHandle());
        }
    }
    for (Handle h : roots) {
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) {
            DestroyNow(*go);
        }
    }
}

GameObject& Instantiate(const GameObject& original) {
    return World::Current().Instantiate(original);
}
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject& object) {
    World::Current().Destroy(object);
}
void DestroyImmediate(GameObject& object) {
    World::Current().DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
