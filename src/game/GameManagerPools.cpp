// GameManager's pools, one entry a kind, and the spawning operations that place their
// elements.
#include <cstdlib>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"
#include "game/stairs/TextMeshController.h"

namespace game {
namespace {

// Being noreturn, it lets callers dereference right after their null check.
[[noreturn]] void MissingTemplate(const std::string& pool) {
    engine::LogError("pools", "GameManager has no template for " + pool +
                                  "; the scene builder gives every pool its template");
    std::abort();
}

// Only a new copy draws its shape; a reused element keeps the one it was made with.
const engine::GameObject& DrawTemplate(const PoolEntry& entry, const char* pool,
                                       engine::Random& random) {
    const std::size_t count = entry.templates.size();
    std::size_t index = 0;
    // A lone template is used without drawing a random number.
    if (count > 1) {
        index = static_cast<std::size_t>(random.Range(0, static_cast<int>(count)));
    }
    // An empty list and a reference whose object is gone both end up null here, and both abort
    // below.
    const engine::GameObject* original = count > 0 ? entry.templates[index].Get() : nullptr;
    if (!original) {
        MissingTemplate(pool);
    }
    return *original;
}

}  // namespace

void MissingPoolElement(const std::type_info& type, const engine::GameObject& object) {
    engine::LogError("pools", "the pooled copy \"" + object.name + "\" carries no " +
                                  engine::ShortTypeName(type.name()) +
                                  ": its template was built without it");
    std::abort();
}

// Gives the first template only, even for a kind that draws among several, and null when there is
// none.
engine::GameObject* GameManager::Template(PoolKind kind) const {
    const PoolEntry& entry = Entry(kind);
    return entry.templates.empty() ? nullptr : entry.templates.front().Get();
}

// Counts free elements as well as those in use, since Size is the length of the pool's list.
std::size_t GameManager::PoolElements() const {
    std::size_t elements = 0;
    ForEachPool([&elements](const char*, const ObjectPool& pool) { elements += pool.Size(); });
    return elements;
}

// The lambda runs only when the pool has no free element, so a missing template aborts at that
// point and not before. The object comes back inactive and still counts as free: the caller has to
// activate it before the next take of this kind, or that take returns the same object.
engine::GameObject& GameManager::TakeObject(PoolKind kind) {
    PoolEntry& entry = Entry(kind);
    return entry.pool.Get([this, &entry, kind]() -> const engine::GameObject& {
        return DrawTemplate(entry, InfoOf(kind).pool, Service<engine::Random>());
    });
}

template <class T>
T& GameManager::Take(PoolKind kind) {
    return PoolElement<T>(TakeObject(kind));
}
// Take is defined in this source file, so other files can link only to the instantiations listed
// here. A further component type needs its own line.
template StairController& GameManager::Take<StairController>(PoolKind);
template ObstacleController& GameManager::Take<ObstacleController>(PoolKind);
template ItemController& GameManager::Take<ItemController>(PoolKind);
template TextMeshController& GameManager::Take<TextMeshController>(PoolKind);
template FadingStairController& GameManager::Take<FadingStairController>(PoolKind);

// Bursts have one template per kind, so nothing is drawn. A kind without a burst aborts on any
// call: its burst pool stays empty, so the lambda runs and finds no name in the table.
engine::ParticleSystem& GameManager::TakeBurst(PoolKind kind) {
    PoolEntry& entry = Entry(kind);
    return PoolElement<engine::ParticleSystem>(
        entry.burst.Get([&entry, kind]() -> const engine::GameObject& {
            const PoolKindInfo& info = InfoOf(kind);
            if (!info.burst) {
                MissingTemplate(std::string("a burst of ") + info.pool + ", which has none");
            }
            if (!entry.burstTemplate) {
                MissingTemplate(info.burst);
            }
            return *entry.burstTemplate;
        }));
}

engine::GameObject& GameManager::PlaceOnStair(PoolKind kind, glm::vec3 localPos,
                                              engine::Transform& parent) {
    engine::GameObject& object = TakeObject(kind);
    // The parent is set before the local position, which is measured from it. The parent also has
    // to be active: under an inactive one the object stays inactive in the hierarchy, and the pool
    // would hand it out again.
    object.transform().SetParent(&parent, true);
    object.SetActive(true);
    object.transform().SetLocalPosition(localPos);
    return object;
}

engine::ParticleSystem& GameManager::PlayBurst(PoolKind kind, glm::vec3 worldPos) {
    engine::ParticleSystem& par = TakeBurst(kind);
    par.gameObject().SetActive(true);
    par.transform().SetPosition(worldPos);
    if (InfoOf(kind).burstPointsUp) {
        // Turns the effect's local +z to point up.
        par.transform().SetEulerAngles(glm::vec3(270.0f, 0.0f, 0.0f));
    }
    // The burst stays active, and so out of the pool's reach, until this routine switches it off.
    // The caller gets the effect back without having to return it.
    StartRoutine(PlayerParticle(engine::Ref<engine::ParticleSystem>(par)));
    return par;
}

// The angles are set at each placement, so a reused obstacle does not keep the rotation it had on
// its former stair.
void GameManager::CreateObstacle(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(PoolKind::Obstacle, localPos, parent)
        .transform()
        .SetEulerAngles(glm::vec3(0.0f, 45.0f, 0.0f));
}

void GameManager::CreateTextMesh(glm::vec3 worldPos, int bonusScore) {
    TextMeshController& text = GetTextMeshControl();
    // Activation marks the text as taken; position, score and speed are then set afresh for a new
    // or reused element alike.
    text.gameObject().SetActive(true);
    text.transform().SetPosition(worldPos);
    text.SetScoreAndMoveUp(bonusScore, textMeshMovingUpSpeed);
}

void GameManager::CreateFadingStair(glm::vec3 worldPos) {
    FadingStairController& fading = GetFadingStairControl();
    fading.gameObject().SetActive(true);
    fading.transform().SetPosition(worldPos);
    fading.FadingGround(stairScaleUpFactor);
}

engine::Routine GameManager::PlayerParticle(engine::Ref<engine::ParticleSystem> par) {
    par->Play();
    co_await engine::WaitSeconds{par->StartLifetime()};
    // The effect may have been destroyed during the wait, so the reference is read again before
    // use. Deactivating the object is what hands it back to the burst pool.
    if (engine::ParticleSystem* effect = par.Get()) {
        effect->gameObject().SetActive(false);
    }
}

}  // namespace game
