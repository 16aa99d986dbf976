#pragma once
// The real gameplay scene with a scripted ad network installed before its first frame, and the
// pieces the ad tests drive: game states, frames of game time, a pop-up to pay rewards.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdmobController.h"
#include "ads/PlatformAdController.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "progress/CoinManager.h"
#include "support/GameplaySceneFixture.h"
#include "support/ScriptedAdSdk.h"
#include "ui/RewardedCoinsController.h"
#include "ui/UIManager.h"

namespace ads_test {

// Holds keys down from the next frame on, as a player's keyboard would.
class HeldKeys final : public engine::FrameHooks {
public:
    bool right = false;
    void PollInput() override {
        engine::Input& input = engine::Input::Current();
        input.BeginFrame();
        if (right && !input.KeyPressed(engine::Key::Right)) {
            input.KeyPress(engine::Key::Right);
        }
    }
};

class AdsScene {
public:
    AdsScene() { scene.world->SetHooks(&keys); }
    ~AdsScene() { scene.world->SetHooks(nullptr); }

    // Builds the scene; a test may tune AdManager before Start.
    void Load() { scene.Load(); }
    void Start() {
        if (!game::GameManager::Instance) {
            Load();
        }
        scene.Start();
    }
    void Step(int frames = 1) { scene.world.Step(frames); }
    // Frames for `seconds` of game time, and one more.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }

    [[nodiscard]] game::AdManager& Ads() const { return *game::AdManager::Instance; }
    [[nodiscard]] game::GameManager& Game() const { return scene.Manager(); }

    // One more entry into GameOver, through Playing.
    void EnterGameOver() {
        Game().SetGameState(game::GameState::Playing);
        Game().SetGameState(game::GameState::GameOver);
    }

    // Takes the scene's own screens away (if it has any), as another scene would.
    void RemoveScreens() {
        if (game::UIManager* screens = game::UIManager::Instance.Get()) {
            engine::DestroyImmediate(screens->gameObject());
        }
    }

    // Minimal screens that can pay a reward: a UIManager and its coin pop-up.
    void AddScreens() {
        RemoveScreens();
        engine::World& world = scene.world.World();
        engine::GameObject& popupObject = world.CreateObject("TestCoinPopup");
        auto& popup = popupObject.AddComponent<game::RewardedCoinsController>();
        popup.sunbrust = world.CreateObject("TestSunburst", &popupObject.transform());
        popupObject.SetActive(false);
        auto& screens = world.CreateObject("TestScreens").AddComponent<game::UIManager>();
        screens.rewardedCoinsControl = popup;
    }

    [[nodiscard]] static int Coins() { return VelmoroGames::CoinManager::Instance->Coins(); }

    testing_support::GameplayScene scene;
    // Installed before the scene's first frame.
    testing_support::InstalledAdSdk sdk{scene.world.World()};
    HeldKeys keys;
};

}  // namespace ads_test
