#pragma once
// What the gameplay scene keeps pools of, one entry a kind: the templates its copies are made
// from, the pool of those copies and, for the kinds that burst when taken or destroyed, the
// burst's template and pool.
//
// A new kind (a new pickup) is a value here, its row in POOL_KINDS and its templates in the
// scene builder; the report, the benchmark and the tests walk the table and need no change.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ObjectPool.h"

namespace game {

enum class PoolKind : int {
    Stair,
    Obstacle,
    Coin,
    BonusScore,
    Heart,
    Magnet,
    MysteryBox,
    TextMesh,
    FadingStair,
};

// What the code says of a kind; the scene builder gives it its templates.
struct PoolKindInfo {
    PoolKind kind;
    // The names under which the report lists the pool and its burst's pool (nullptr: no
    // burst). Outside checks read them: they never change.
    const char* pool;
    const char* burst;
    // The burst is turned so that its local +z points up.
    bool burstPointsUp = false;
};

inline constexpr std::array POOL_KINDS{
    PoolKindInfo{PoolKind::Stair, "listStairControl", nullptr},
    PoolKindInfo{PoolKind::Obstacle, "listObstacleControl", "listCubeExplode"},
    PoolKindInfo{PoolKind::Coin, "listCoinControl", "listCoinExplode"},
    PoolKindInfo{PoolKind::BonusScore, "listBonusScoreControl", "listBonusScoreExplode", true},
    PoolKindInfo{PoolKind::Heart, "listHeartControl", "listHeartExplode"},
    PoolKindInfo{PoolKind::Magnet, "listMagnetControl", "listMagnetExplode"},
    PoolKindInfo{PoolKind::MysteryBox, "listMysteryBoxControl", "listMysteryBoxExplode"},
    PoolKindInfo{PoolKind::TextMesh, "textMeshControl", nullptr},
    PoolKindInfo{PoolKind::FadingStair, "listFadingStairControl", nullptr},
};
inline constexpr std::size_t POOL_KIND_COUNT = POOL_KINDS.size();

// The table is indexed by kind, so each row has to stand at its kind's place.
constexpr bool PoolKindsInOrder() {
    for (std::size_t i = 0; i < POOL_KIND_COUNT; ++i) {
        if (static_cast<std::size_t>(POOL_KINDS[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(PoolKindsInOrder(), "POOL_KINDS lists the kinds in the order of PoolKind");

constexpr const PoolKindInfo& InfoOf(PoolKind kind) {
    return POOL_KINDS[static_cast<std::size_t>(kind)];
}

struct PoolEntry {
    // A new copy is made from one of these, drawn at random when there are several (the
    // obstacles' shapes); a reused element keeps the template it was made from.
    std::vector<engine::Ref<engine::GameObject>> templates;
    ObjectPool pool;
    engine::Ref<engine::GameObject> burstTemplate;
    ObjectPool burst;
};

}  // namespace game
