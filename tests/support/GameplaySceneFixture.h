#pragma once
// The real "Gameplay" scene, loaded headless with its data file, for the game-flow and stair
// tests. The scene waits in Prepare unless a test starts the run; nothing is drawn.
//
//   GameplayScene scene;
//   scene.Load();
//   scene.world.Step();          // first frame: PrepareGame lays the path
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"
#include "scenes/Scenes.h"
#include "scenes/art/StairLooks.h"
#include "support/TestWorld.h"

namespace testing_support {

inline const std::string SOURCE_SCENE_DATA = STAIRHOP_SOURCE_DATA_DIR "/scenes";

class GameplayScene {
public:
    static constexpr glm::vec3 STAIR_STEP{0.0f, game::art::STAIR_FOOTPRINT.y,
                                          game::art::STAIR_FOOTPRINT.z};

    explicit GameplayScene(uint32_t seed = 1) : world(seed) {
        game::GameManager::isRestart = false;
        game::RegisterGameScenes(world->Scenes());
        world->Scenes().SetDataFolder(SOURCE_SCENE_DATA);
    }
    ~GameplayScene() { game::GameManager::isRestart = false; }
    GameplayScene(const GameplayScene&) = delete;
    GameplayScene& operator=(const GameplayScene&) = delete;

    // Builds the scene and applies its data; Start runs at the next Step.
    void Load() {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow("Gameplay", error)) << error;
    }
    // The first frame, loading the scene first unless a test has loaded (and tuned) it.
    void Start() {
        if (!game::GameManager::Instance) {
            Load();
        }
        world.Step();
    }

    [[nodiscard]] game::GameManager& Manager() const { return *game::GameManager::Instance; }
    [[nodiscard]] VelmoroGames::ScoreManager& Score() const {
        return *VelmoroGames::ScoreManager::Instance;
    }
    [[nodiscard]] engine::GameObject& Find(const char* name) const {
        engine::GameObject* found = world.World().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Active pooled stairs, nearest first (by z).
    [[nodiscard]] std::vector<game::StairController*> ActiveStairs() const {
        std::vector<game::StairController*> stairs;
        for (const auto& ref : Manager().Pool(game::PoolKind::Stair).Items()) {
            if (ref->activeInHierarchy()) {
                stairs.push_back(ref->GetComponent<game::StairController>());
            }
        }
        std::sort(stairs.begin(), stairs.end(), [](auto* a, auto* b) {
            return a->transform().Position().z < b->transform().Position().z;
        });
        return stairs;
    }

    // A fresh stair from the pool, placed far to the side where nothing meets it.
    game::StairController& SpareStair(glm::vec3 at = {60.0f, 0.0f, 0.0f}) {
        game::StairController& stair = Manager().GetStairControl();
        stair.gameObject().SetActive(true);
        stair.transform().SetPosition(at);
        return stair;
    }

    // Stepped and searched from const helpers too.
    mutable TestWorld world;
};

// Active objects carrying T on a stair (its children).
template <class T>
std::vector<T*> Carried(const game::StairController& stair) {
    std::vector<T*> found;
    for (engine::Transform* child : stair.transform().Children()) {
        if (T* c = child->gameObject().GetComponent<T>(); c && child->gameObject().activeSelf()) {
            found.push_back(c);
        }
    }
    return found;
}

// Active pickups of one kind on a stair (by the template's itemType).
inline int CarriedItems(const game::StairController& stair, game::ItemType type) {
    int count = 0;
    for (game::ItemController* item : Carried<game::ItemController>(stair)) {
        count += item->itemType == type ? 1 : 0;
    }
    return count;
}

}  // namespace testing_support
