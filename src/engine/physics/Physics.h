#pragma once
// Trigger contacts and ray casts of one World.
//
// Between frames, every pair of enabled volumes on active objects of which at least one is a
// trigger and which has begun to overlap since the last check is reported once to the
// components of both objects (OnTriggerEnter). The pair is reported again only after it has
// separated. Pairs are found by sorting the volumes along z and sweeping, so the cost grows
// as n log n with the number of volumes; the order is kept from one check to the next, and a
// volume is worked out again only when its object moved. Only pairs with a changed volume are
// tested; the others touch as they did, so a still scene costs little more than a pass over
// its volumes and its touching pairs.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    [[nodiscard]] Transform& transform() const;
};

class Physics final : public WorldService, public ContactStage {
public:
    // The physics of `world`, made on first use; from then on it reports the World's contacts.
    static Physics& Of(World& world);

    void Add(Collider& collider);
    void Remove(Collider& collider);

    void ReportContacts() override;

    // Nearest solid volume along the ray within maxDistance; volumes of `ignore` are skipped.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 const GameObject* ignore = nullptr) const;

    [[nodiscard]] std::size_t VolumeCount() const { return colliders.size(); }

    // The current World's physics.
    static Physics& Current();

private:
    // A volume's upright bounds, and where to find it.
    struct Proxy {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        std::size_t index = 0;
        const struct WorldVolume* volume = nullptr;
        // The volume's stamp and trigger flag at the last check, and whether either changed.
        uint64_t stamp = 0;
        bool trigger = false;
        bool changed = true;
    };
    // Keyed by the volumes' creation serials, which a World never hands out twice, so that
    // contacts come in an order given by the scene alone (earlier volume first), not by which
    // handle slots happened to be free.
    // The indices in `colliders` hold until the list changes.
    struct Pair {
        uint64_t serialA;
        uint64_t serialB;
        Handle a;
        Handle b;
        uint32_t indexA = 0;
        uint32_t indexB = 0;
    };
    static bool Less(const Pair& x, const Pair& y);
    // The steps of a check, in order. Brings the proxies up to the volumes (all of them when the
    // list changed, which it returns) and marks which changed.
    bool RefreshProxies();
    // Puts the proxies in order of their lowest z.
    void SortProxies(bool rebuilt);
    // Sweeps along z for the touching pairs of which a volume changed (`fresh`, in order).
    void FindChangedPairs();
    // The touching pairs now (kept and fresh), and those that began to touch (`started`).
    void UpdateTouching(bool rebuilt);
    // OnTriggerEnter to the components of both sides of each pair that began to touch.
    void DeliverStarted();

    std::vector<Collider*> colliders;
    bool listChanged = false;
    // Kept between frames, in the order of the last check (so sorting is nearly done), and so
    // that steady play allocates nothing.
    std::vector<Proxy> proxies;
    std::vector<uint8_t> changedAt;  // by index in `colliders`: the volume changed this check
    std::vector<Pair> fresh;         // touching pairs of which a volume changed
    std::vector<Pair> kept;          // touching pairs of which neither volume changed
    std::vector<Pair> touching;
    std::vector<Pair> previous;
    std::vector<Pair> started;
};

bool Overlaps(const struct WorldVolume& a, const struct WorldVolume& b);
bool RayHits(const struct WorldVolume& v, glm::vec3 origin, glm::vec3 direction, float& distance);

}  // namespace engine
