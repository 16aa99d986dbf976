/*
 * Finds trigger contacts between colliders and casts rays against the solid ones. ReportContacts
 * runs one check as a fixed chain: bounds are refreshed, proxies are sorted by lowest z, a sweep
 * collects overlapping pairs in which something changed, those are merged with the unchanged pairs
 * of the last check, and newly begun pairs are delivered as OnTriggerEnter. The steps hand results
 * on through member lists, so their order matters. Raycast stands apart and walks the collider
 * list directly.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

Transform& RaycastHit::transform() const {
    return collider->transform();
}

// Each access also names this service as the world's contact stage, so callers of Of or Current
// need no separate set-up.
Physics& Physics::Of(World& world) {
    Physics& physics = world.Service<Physics>();
    world.SetContactStage(&physics);
    return physics;
}

Physics& Physics::Current() {
    return Of(World::Current());
}

void Physics::Add(Collider& collider) {
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) {
        colliders.push_back(&collider);
        listChanged = true;
    }
}

// Erasing shifts the positions of later colliders, which proxies and remembered pairs hold as
// indices; listChanged makes the next check rebuild before using them.
void Physics::Remove(Collider& collider) {
    if (std::erase(colliders, &collider) > 0) {
        listChanged = true;
    }
}

// Orders by serials alone, so a pair equals itself across checks even if its indices changed: (2,
// 9) comes before (3, 4), then (3, 7).
bool Physics::Less(const Pair& x, const Pair& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}

void Physics::ReportContacts() {
    const bool rebuilt = RefreshProxies();
    SortProxies(rebuilt);
    FindChangedPairs();
    UpdateTouching(rebuilt);
    DeliverStarted();
}

bool Physics::RefreshProxies() {
    const std::size_t n = colliders.size();
    const bool rebuilt = listChanged || proxies.size() != n;
    if (rebuilt) {
        proxies.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Only the index needs setting: a rebuild counts every proxy as changed, so the loop
            // below fills in the rest.
            proxies[i].index = i;
        }
        listChanged = false;
    }
    // Indexed by position in colliders, not in proxies, because sorting moves the proxies while
    // pairs refer to colliders.
    changedAt.assign(n, 0);
    // Volumes are made again only for what moved (Collider::CurrentVolume), their bounds only
    // when the volume was.
    for (Proxy& proxy : proxies) {
        const Collider& collider = *colliders[proxy.index];
        const WorldVolume& volume = collider.CurrentVolume();
        // The trigger flag is compared separately: it decides which pairs count, yet is no part of
        // the shape values or the placement.
        proxy.changed =
            rebuilt || proxy.stamp != collider.VolumeStamp() || proxy.trigger != collider.isTrigger;
        if (!proxy.changed) {
            continue;
        }
        const glm::vec3 half = volume.AabbHalfSize();
        proxy.min = volume.center - half;
        proxy.max = volume.center + half;
        proxy.volume = &volume;
        proxy.stamp = collider.VolumeStamp();
        proxy.trigger = collider.isTrigger;
        changedAt[proxy.index] = 1;
    }
    return rebuilt;
}

// Sweeps along z over the sorted proxies. If first spans z 0 to 2, a second starting at 1.5 is
// tested, while one starting at 2.5 ends the inner loop, since all later ones start no lower.
void Physics::FindChangedPairs() {
    fresh.clear();
    for (std::size_t p = 0; p < proxies.size(); ++p) {
        const Proxy& first = proxies[p];
        for (std::size_t q = p + 1; q < proxies.size() && proxies[q].min.z <= first.max.z; ++q) {
            const Proxy& second = proxies[q];
            if (!first.changed && !second.changed) {
                continue;
            }
            if (!first.trigger && !second.trigger) {
                continue;
            }
            // Apart across x or y: the volumes inside the boxes are apart too.
            if (first.max.x < second.min.x || second.max.x < first.min.x ||
                first.max.y < second.min.y || second.max.y < first.min.y) {
                continue;
            }
            Collider* a = colliders[first.index];
            Collider* b = colliders[second.index];
            if (&a->gameObject() == &b->gameObject()) {
                continue;
            }
            if (!Overlaps(*first.volume, *second.volume)) {
                continue;
            }
            auto indexA = static_cast<uint32_t>(first.index);
            auto indexB = static_cast<uint32_t>(second.index);
            // The lower serial goes first, whichever the sweep met first, so a pair has one key in
            // every check. The indices swap along to stay with their colliders.
            if (a->creationSerial > b->creationSerial) {
                std::swap(a, b);
                std::swap(indexA, indexB);
            }
            fresh.push_back({a->creationSerial, b->creationSerial, a->GetHandle(), b->GetHandle(),
                             indexA, indexB});
        }
    }
    std::sort(fresh.begin(), fresh.end(), Less);
}

// Example: (1, 2) and (1, 5) touched before; now 5 has moved away and 7 onto 2. Kept is (1, 2),
// fresh and started are (2, 7), and touching becomes both.
void Physics::UpdateTouching(bool rebuilt) {
    // Two volumes unchanged since the last check touch now as they touched then: the pairs of
    // the last check whose volumes both stayed are kept, in their order.
    kept.clear();
    // After a rebuild the old pairs' indices no longer match changedAt. Nothing is lost, as every
    // proxy then counts as changed and fresh holds all touching pairs.
    if (!rebuilt) {
        for (const Pair& pair : previous) {
            if (changedAt[pair.indexA] == 0 && changedAt[pair.indexB] == 0) {
                kept.push_back(pair);
            }
        }
    }
    touching.clear();
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(touching),
               Less);
    started.clear();
    // A pair found again because one side moved while still overlapping is in previous, so it does
    // not start twice. Both ranges must be sorted by Less.
    std::set_difference(fresh.begin(), fresh.end(), previous.begin(), previous.end(),
                        std::back_inserter(started), Less);
    std::swap(previous, touching);
}

void Physics::DeliverStarted() {
    for (const Pair& pair : started) {
        for (int side = 0; side < 2; ++side) {
            // Handles are resolved anew for each side, since a callback may have destroyed a
            // collider after the pair was recorded.
            auto* self = static_cast<Collider*>(Object::Resolve(side == 0 ? pair.a : pair.b));
            auto* other = static_cast<Collider*>(Object::Resolve(side == 0 ? pair.b : pair.a));
            // An earlier callback may have switched either side off.
            if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) {
                continue;
            }
            GameObject& owner = self->gameObject();
            const auto& components = owner.Components();
            for (std::size_t i = 0; i < components.size(); ++i) {
                Component& c = *components[i];
                if (c.isActiveAndEnabled() && other->isActiveAndEnabled()) {
                    c.OnTriggerEnter(*other);
                }
            }
        }
    }
}

void Physics::SortProxies(bool rebuilt) {
    const auto less = [](const Proxy& a, const Proxy& b) { return a.min.z < b.min.z; };
    if (rebuilt) {
        std::sort(proxies.begin(), proxies.end(), less);
        return;
    }
    // Last frame's order, where only what moved is out of place: insertion sort finishes in
    // about one pass. Should much have moved (more shifts than a few passes), sort anew.
    const std::size_t budget = 4 * proxies.size() + 16;
    // With 100 proxies the budget is 416 shifts.
    std::size_t shifts = 0;
    for (std::size_t i = 1; i < proxies.size(); ++i) {
        const Proxy moving = proxies[i];
        std::size_t j = i;
        while (j > 0 && less(moving, proxies[j - 1])) {
            proxies[j] = proxies[j - 1];
            --j;
            if (++shifts > budget) {
                // The slot at j still holds a copy of the proxy just shifted; without this write,
                // moving would be lost and that neighbour doubled.
                proxies[j] = moving;
                std::sort(proxies.begin(), proxies.end(), less);
                return;
            }
        }
        proxies[j] = moving;
    }
}

// Finds the nearest solid volume within maxDistance, which is inclusive and independent of
// direction's length. On false, hit is left untouched.
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      const GameObject* ignore) const {
    float length = glm::length(direction);
    if (length <= 0.0f || maxDistance < 0.0f) {
        return false;
    }
    glm::vec3 dir = direction / length;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders) {
        if (c->isTrigger || &c->gameObject() == ignore) {
            continue;
        }
        float distance;
        // Lowering best narrows the search as it goes; at equal distances the later collider wins.
        if (RayHits(c->CurrentVolume(), origin, dir, distance) && distance <= best) {
            best = distance;
            hit.collider = c;
            hit.distance = distance;
            hit.point = origin + dir * distance;
            found = true;
        }
    }
    return found;
}

namespace {

// Clamps the offset along each box axis: with half extent 1, a point 3 out lands at 1. A point
// inside returns itself, up to rounding. Half extents must not be negative, as std::clamp needs
// ordered bounds.
glm::vec3 ClosestPointOnBox(const WorldVolume& box, glm::vec3 p) {
    glm::vec3 d = p - box.center;
    glm::vec3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        float t = std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
        q += t * box.axes[i];
    }
    return q;
}

bool BoxesOverlap(const WorldVolume& a, const WorldVolume& b) {
    // Separating axis test: the three axes of each box and their nine cross products.
    glm::vec3 t = b.center - a.center;
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        axes[count++] = a.axes[i];
        axes[count++] = b.axes[i];
    }
    // The cross products need no normalizing: both sides of each test below scale alike with
    // the axis's length.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            glm::vec3 c = glm::cross(a.axes[i], b.axes[j]);
            // Nearly parallel edges give a product near zero, whose direction is mostly rounding;
            // the face axes cover that case.
            if (glm::dot(c, c) > 1e-8f) {
                axes[count++] = c;
            }
        }
    }
    for (int k = 0; k < count; ++k) {
        const glm::vec3& axis = axes[k];
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.halfExtents[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        // With reaches 1 and 2, centres 3.1 apart along a unit axis are separated; at exactly 3
        // the boxes touch, which counts as overlap.
        if (std::abs(glm::dot(t, axis)) > ra + rb) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Overlaps(const WorldVolume& a, const WorldVolume& b) {
    if (a.IsSphere() && b.IsSphere()) {
        float r = a.radius + b.radius;
        glm::vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    if (a.IsSphere() || b.IsSphere()) {
        const WorldVolume& sphere = a.IsSphere() ? a : b;
        const WorldVolume& box = a.IsSphere() ? b : a;
        glm::vec3 d = ClosestPointOnBox(box, sphere.center) - sphere.center;
        return glm::dot(d, d) <= sphere.radius * sphere.radius;
    }
    return BoxesOverlap(a, b);
}

// Needs a unit dir, as the sphere's quadratic leaves out its squared length. Writes distance only
// on a hit, and gives 0 when the origin is inside.
bool RayHits(const WorldVolume& v, glm::vec3 origin, glm::vec3 dir, float& distance) {
    if (v.IsSphere()) {
        glm::vec3 m = origin - v.center;
        float b = glm::dot(m, dir);
        float c = glm::dot(m, m) - v.radius * v.radius;
        // Origin outside and the centre behind it: the ray only moves away.
        if (c > 0.0f && b > 0.0f) {
            return false;
        }
        float disc = b * b - c;
        if (disc < 0.0f) {
            return false;
        }
        // The nearer root: from 5 units before the centre of a radius 1 sphere, b is -5, c is 24,
        // disc is 1 and distance is 4.
        distance = std::max(0.0f, -b - std::sqrt(disc));
        return true;
    }
    // Slabs in the box's own frame.
    glm::vec3 p = origin - v.center;
    float tMin = 0.0f;
    float tMax = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float e = glm::dot(v.axes[i], p);
        float f = glm::dot(v.axes[i], dir);
        // A ray parallel to this slab never crosses its faces, so it can hit only if the origin
        // already lies between them.
        if (std::abs(f) < 1e-9f) {
            if (std::abs(e) > v.halfExtents[i]) {
                return false;
            }
            continue;
        }
        float t1 = (-v.halfExtents[i] - e) / f;
        float t2 = (v.halfExtents[i] - e) / f;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        // The ray must be inside all slabs at once. As tMin starts at 0, a box wholly behind the
        // origin leaves tMax negative and misses.
        if (tMin > tMax) {
            return false;
        }
    }
    distance = tMin;
    return true;
}

}  // namespace engine
