#pragma once
// The real gameplay scene with its screens, a scripted ad network and a frozen clock, for the
// screen tests: the start screen, the HUD, the revive offer, the game-over screen and the pop-up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "support/AdsFixture.h"
#include "ui/RewardedCoinsController.h"
#include "ui/UIManager.h"

namespace ui_test {

inline constexpr const char* REWARDED = "rewardedVideo";
inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
// 2026-12-23 12:00 UTC as ticks since 0001-01-01.
inline constexpr int64_t NOON_TICKS = 639'020'448'000'000'000;

class Screens {
public:
    Screens() { engine::Clock::SetFake(NOON_TICKS, 0); }
    ~Screens() { engine::Clock::ClearFake(); }

    void Start() { ads.Start(); }
    void Step(int frames = 1) { ads.Step(frames); }
    void StepSeconds(float seconds) { ads.StepSeconds(seconds); }

    [[nodiscard]] static game::UIManager& Ui() { return *game::UIManager::Instance; }
    [[nodiscard]] game::GameManager& Game() { return ads.Game(); }
    [[nodiscard]] static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    template <class W>
    [[nodiscard]] static bool Shown(const engine::Ref<W>& widget) {
        return widget && widget->gameObject().activeInHierarchy();
    }
    [[nodiscard]] static bool HeartFull(const engine::Ref<engine::GameObject>& heart) {
        return heart->transform().GetChild(0).gameObject().activeSelf();
    }
    [[nodiscard]] static int Coins() { return VelmoroGames::CoinManager::Instance->Coins(); }
    [[nodiscard]] static game::RewardedCoinsController& Popup() {
        return *Ui().rewardedCoinsControl;
    }

    ads_test::AdsScene ads;
};

}  // namespace ui_test
