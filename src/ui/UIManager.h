#pragma once
// UIManager: the screens of the gameplay scene (start, HUD, revive offer, game over) and the
// handlers of all its buttons.
//
// One panel, gameOverUI, serves as the start screen (title and play button) and as the
// game-over screen (best score, screenshot, restart, share, daily reward, free coins); the
// first frame lays out the start screen unless a run starts at once (GameManager::isRestart).
// The panels follow GameManager::GameStateChanged: Playing shows the HUD, Revive opens the
// revive offer and GameOver the game-over screen, each 0.5 s later. Every frame refreshes the
// texts and the two sound switches from their services, whether their panel is shown or not.
//
// One per load of the gameplay scene: a newer one destroys the older one's object. Nothing
// here is game data; every button forwards to the service that owns the matter.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "common/Event.h"
#include "common/GameTypes.h"
#include "common/SingleInstance.h"
#include "common/UpwardCalls.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class RewardedCoinsController;

class UIManager : public engine::ComponentT<UIManager>, public GameScreens {
public:
    static inline game::InstanceRef<UIManager> Instance{
        "the Gameplay scene's screens (BuildGameplayScreens)"};

    // HUD.
    engine::Ref<engine::GameObject> gameplayUI;
    engine::Ref<engine::Text> scoreTxt;
    engine::Ref<engine::Text> coinsTxt;
    // The three life marks; the first child of each is its "full" picture.
    engine::Ref<engine::GameObject> heart_0;
    engine::Ref<engine::GameObject> heart_1;
    engine::Ref<engine::GameObject> heart_2;
    engine::Ref<engine::Image> magnetTimeImg;
    // Revive offer.
    engine::Ref<engine::GameObject> reviveUI;
    engine::Ref<engine::Image> reviveCoverImg;
    // Start and game-over screen.
    engine::Ref<engine::GameObject> gameOverUI;
    engine::Ref<engine::Text> gameNameTxt;
    engine::Ref<engine::Text> bestScoreTxt;
    engine::Ref<engine::RawImage> shareImage;
    engine::Ref<engine::GameObject> freeCoinsBtn;
    engine::Ref<engine::Button> dailyRewardBtn;
    engine::Ref<engine::Text> dailyRewardText;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> restartBtn;
    engine::Ref<engine::GameObject> shareBtn;
    // The run just lost, on the game-over screen: its score, a mark when it beat the best, and the
    // coin balance. Their group, `runSummary`, is hidden on the start screen.
    engine::Ref<engine::GameObject> runSummary;
    engine::Ref<engine::Text> runScoreTxt;
    engine::Ref<engine::GameObject> newBestMark;
    engine::Ref<engine::Text> balanceTxt;
    // The two sound switches, each drawn as an on/off pair.
    engine::Ref<engine::GameObject> soundOnBtn;
    engine::Ref<engine::GameObject> soundOffBtn;
    engine::Ref<engine::GameObject> musicOnBtn;
    engine::Ref<engine::GameObject> musicOffBtn;
    engine::Ref<RewardedCoinsController> rewardedCoinsControl;
    // Names of the animator states that slide the two button groups in and out.
    std::string servicesBtns_Show = "servicesBtns_Show";
    std::string servicesBtns_Hide = "servicesBtns_Hide";
    std::string settingBtns_Hide = "settingBtns_Hide";
    std::string settingBtns_Show = "settingBtns_Show";
    engine::Ref<engine::Animator> settingAnim;
    engine::Ref<engine::Animator> servicesAnim;
    // Set by the scene builder (--autostart): the first frame presses play by itself.
    bool autostart = false;

    // The player's life count changed or was reset: 0 to 3 full hearts (more shows 3).
    void UpdateLifesUI(int lifeCount) override;
    // Magnet mode began: the magnet bar empties over `time` seconds.
    void HandleMagnetTime(float time) override;
    // Shows the coin pop-up after `delay` seconds; the pop-up adds the coins.
    void StartReward(float delay, int coins) override;

    // Button handlers.
    void PlayButtonSound();
    void PlayBtn();
    void RestartBtn(float delay);
    void NativeShareBtn();
    void CharacterBtn();
    void SettingBtn();
    void BackBtn();
    void ToggleSound();
    void ToggleMusic();
    void RateAppBtn();
    void FacebookShareBtn();
    void DailyRewardBtn();
    void FreeCoinsBtn();
    void ReviveBtn();
    void SkipBtn();

    // Which screen a player sees now: "Start", "Playing", "Revive" or "GameOver".
    [[nodiscard]] const char* ScreenName() const;
    // Every button a player can see now, in draw order: its object's name, its rectangle in
    // window pixels from the top-left corner [x, y, w, h], and whether it takes clicks.
    [[nodiscard]] nlohmann::json VisibleButtons() const;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    void OnGameStateChanged(game::GameState state);
    void LayOutStartScreen();
    void RefreshTexts();
    void StartFromKeyboard();
    void RefreshDailyReward();
    void ShowDailyReward(bool canReward, int64_t ticksLeft);
    void PayUnpaidRewards();
    // The daily reward and free-coins buttons, whichever are shown, side by side in the middle.
    void ArrangeRewardsRow();

    engine::Routine ShowReviveUI(float delay);
    engine::Routine ReviveCountDown();
    engine::Routine ShowGameOverUI(float delay);
    engine::Routine RewardingCoins(float delay, int coins);
    engine::Routine CoutingDownMagnetTime(float time);

    EventConnection gameStateConnection;
    // Last values written into the labels: a text changes only when its number does.
    int shownScore = -1;
    int shownBestScore = -1;
    int shownCoins = -1;
    int shownRunScore = -1;
    int shownBalance = -1;
    long long shownRewardSeconds = -2;
    // Rewards waiting out their delay before the pop-up shows; still owed, so handed back
    // unpaid when the screens go first.
    std::vector<int> rewardsAwaitingPopup;
};

}  // namespace game
