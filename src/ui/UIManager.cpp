/*
 * Keeps the gameplay scene's panels, labels and coin pop-up in step with the game's services.
 * Control enters in three ways: a game state change picks the panels, Update polls the services
 * every frame, and button handlers forward to a manager. Whatever takes time runs as a routine,
 * which reads its services again after a wait because they may be gone by then. Panel visibility
 * is also shared state: hiding the revive panel stops its countdown, and a hidden gameOverUI means
 * that no coin pop-up may open. A reward waits in rewardsAwaitingPopup, then goes to the pop-up or
 * back to CoinManager.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "audio/SoundManager.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/render/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "progress/CoinManager.h"
#include "progress/DailyRewardManager.h"
#include "progress/ScoreManager.h"
#include "share/ShareManager.h"
#include "ui/RewardedCoinsController.h"

namespace game {
namespace {

constexpr float STATE_SCREEN_DELAY = 0.5f;
constexpr float CHARACTER_SCENE_DELAY = 0.5f;
constexpr float DAILY_REWARD_DELAY = 0.5f;
constexpr int64_t TICKS_PER_SECOND = 10'000'000;  // the reward clock counts 100 ns ticks
// Canvas units between the buttons of the rewards row.
constexpr float REWARDS_ROW_GAP = 20.0f;
// The room of the picture of the lost moment, in canvas units: a portrait window's picture is
// as high as it, a landscape window's as wide.
constexpr glm::vec2 SHARE_IMAGE_BOUNDS{640.0f, 384.0f};

// A reference that yields null is skipped, so callers can switch a widget that the scene does not
// have without checking first.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// For references to a component: switches the whole object it sits on, not the component's own
// enabled flag. For a GameObject reference the plain overload above wins, as a non-template is
// preferred on an equal match.
template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.Get()) {
        w->gameObject().SetActive(shown);
    }
}

// Reads the object's own flag, not its parents': a button left on inside a hidden panel still
// counts as shown. A null reference counts as hidden.
[[nodiscard]] bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// A heart's first child is its "full" picture.
void SetHeartFull(const engine::Ref<engine::GameObject>& heart, bool full) {
    // A heart with no child is left as it is, since GetChild(0) would have nothing to return.
    if (engine::GameObject* h = heart.Get(); h && h->transform().ChildCount() > 0) {
        h->transform().GetChild(0).gameObject().SetActive(full);
    }
}

void SetFill(const engine::Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.Get()) {
        i->fillAmount = amount;
    }
}

// Written into the label only when the number changes, so an unchanged frame allocates
// nothing.
void ShowNumber(const engine::Ref<engine::Text>& label, const char* prefix, int value, int& shown) {
    // With no label the remembered value stays untouched, so the number is still written once a
    // label is there. The counters start at -1, which makes the first score or balance, even 0,
    // count as a change.
    engine::Text* text = label.Get();
    if (!text || value == shown) {
        return;
    }
    shown = value;
    char line[48];
    std::snprintf(line, sizeof line, "%s%d", prefix, value);
    text->text.assign(line);
}

}  // namespace

// The quoted keys are separate from the member names: renaming a member in the code leaves its key
// as it was, and changing a key changes what the visitor sees.
void UIManager::Fields(engine::FieldVisitor& v) {
    v("servicesBtns_Show", servicesBtns_Show);
    v("servicesBtns_Hide", servicesBtns_Hide);
    v("settingBtns_Hide", settingBtns_Hide);
    v("settingBtns_Show", settingBtns_Show);
}

void UIManager::Awake() {
    // Only the instance that wins the claim registers as GameScreens, so calls through that
    // interface and through Instance reach the same object.
    if (ClaimInstance(Instance, *this, InstanceRule::ReplaceOlder)) {
        GameScreens::Hold(*this);
    }
}

void UIManager::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

void UIManager::OnEnable() {
    // The callback captures this, so the subscription lasts only while the screens are enabled;
    // OnDisable disconnects it.
    gameStateConnection = GameManager::GameStateChanged.Subscribe(
        *this, [this](game::GameState state) { OnGameStateChanged(state); });
}

void UIManager::OnDisable() {
    gameStateConnection.Disconnect();
    // The routines that held these rewards have stopped with the screens.
    if (auto* coins = VelmoroGames::CoinManager::Instance.Get()) {
        for (int reward : rewardsAwaitingPopup) {
            coins->ReturnUnpaid(reward);
        }
    }
    // Emptied after the hand-back, so that a second disable cannot return the same coins twice.
    rewardsAwaitingPopup.clear();
}

void UIManager::Start() {
    if (GameManager::isRestart) {
        // Play begins at once; the Playing reaction sets the panels.
        return;
    }
    LayOutStartScreen();
}

// The panel is shared with the game-over screen, so it goes on as a whole while its game-over
// parts go off one by one. ShowGameOverUI makes the opposite choice for these parts; a new part of
// the panel needs a line in both.
void UIManager::LayOutStartScreen() {
    SetShown(gameplayUI, false);
    SetShown(reviveUI, false);
    SetShown(rewardedCoinsControl, false);
    SetShown(gameOverUI, true);
    SetShown(bestScoreTxt, false);
    SetShown(shareImage, false);
    SetShown(freeCoinsBtn, false);
    SetShown(dailyRewardBtn, false);
    SetShown(restartBtn, false);
    SetShown(shareBtn, false);
    SetShown(runSummary, false);
    SetShown(playBtn, true);
}

void UIManager::OnGameStateChanged(game::GameState state) {
    switch (state) {
        case game::GameState::Prepare:
            break;
        case game::GameState::Playing:
            SetShown(gameplayUI, true);
            SetShown(magnetTimeImg, false);
            // Besides clearing the view, this is what PayUnpaidRewards and RewardingCoins later
            // read to keep the coin pop-up away from a run.
            SetShown(gameOverUI, false);
            SetShown(reviveUI, false);
            // A rest owed from before, still counting on the start screen: not over the run;
            // the pop-up hands it back, and the game-over screen pays it.
            SetShown(rewardedCoinsControl, false);
            break;
        // Only the routine starts here: the HUD stays up through the half second, and the revive
        // panel then opens on top of it without hiding it.
        case game::GameState::Revive:
            StartRoutine(ShowReviveUI(STATE_SCREEN_DELAY));
            break;
        case game::GameState::GameOver:
            StartRoutine(ShowGameOverUI(STATE_SCREEN_DELAY));
            break;
    }
}

void UIManager::Update() {
    // Each switch is a pair of objects of which one is shown. As the pair is set from SoundManager
    // every frame, ToggleMusic and ToggleSound change the service alone and the picture follows.
    if (SoundManager::IsMusicOff()) {
        SetShown(musicOffBtn, true);
        SetShown(musicOnBtn, false);
    } else {
        SetShown(musicOffBtn, false);
        SetShown(musicOnBtn, true);
    }
    if (SoundManager::IsMuted()) {
        SetShown(soundOnBtn, false);
        SetShown(soundOffBtn, true);
    } else {
        SetShown(soundOnBtn, true);
        SetShown(soundOffBtn, false);
    }
    RefreshTexts();
    StartFromKeyboard();
    PayUnpaidRewards();
}

void UIManager::PayUnpaidRewards() {
    auto* coins = VelmoroGames::CoinManager::Instance.Get();
    // Paid on the start and game-over screens, never over a run.
    if (!coins || !coins->HasUnpaid() || !rewardedCoinsControl || !IsShown(gameOverUI)) {
        return;
    }
    // Every reward gets its own routine with the same delay; the pop-up queues those that arrive
    // while it is busy. The check for a pop-up above matters here: without one, RewardingCoins
    // would hand the coins back and this would take them again, round and round.
    for (int reward : coins->TakeUnpaid()) {
        StartRoutine(RewardingCoins(DAILY_REWARD_DELAY, reward));
    }
}

void UIManager::StartFromKeyboard() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || manager->GameState() != game::GameState::Prepare || !IsShown(playBtn)) {
        return;
    }
    // The play button's keys on a desktop; --autostart presses it once the scene is prepared.
    if (autostart || engine::Input::GetKeyDown(engine::Key::Space) ||
        engine::Input::GetKeyDown(engine::Key::Enter)) {
        // Cleared before the press, and by a key press too, so the automatic start happens at most
        // once.
        autostart = false;
        PlayBtn();
    }
}

void UIManager::RefreshTexts() {
    if (const auto* score = VelmoroGames::ScoreManager::Instance.Get()) {
        // The score goes to two labels, each with its own remembered value. With one shared value,
        // the first call would mark the number as written and the second label would never get it.
        ShowNumber(scoreTxt, "", score->Score(), shownScore);
        ShowNumber(bestScoreTxt, "BEST: ", score->BestScore(), shownBestScore);
        ShowNumber(runScoreTxt, "", score->Score(), shownRunScore);
    }
    if (const auto* coins = VelmoroGames::CoinManager::Instance.Get()) {
        ShowNumber(coinsTxt, "", coins->Coins(), shownCoins);
        ShowNumber(balanceTxt, "", coins->Coins(), shownBalance);
    }
    RefreshDailyReward();
}

void UIManager::RefreshDailyReward() {
    if (const auto* daily = VelmoroGames::DailyRewardManager::Instance.Get()) {
        // The reward is there once its time has come: one reading of the stored time answers both.
        const int64_t left = daily->TimeUntilNextReward();
        ShowDailyReward(left <= 0, left);
    }
}

void UIManager::ShowDailyReward(bool canReward, int64_t ticksLeft) {
    // Set before the early returns below, so the button follows the clock even when the caption is
    // missing or its text has not changed.
    if (engine::Button* button = dailyRewardBtn.Get()) {
        button->interactable = canReward;
    }
    engine::Text* caption = dailyRewardText.Get();
    if (!caption) {
        return;
    }
    // Whole seconds left: the parts are cut, not rounded, so a fresh six-hour wait reads 5:59:59.
    const long long seconds = canReward ? -1 : std::max<long long>(0, ticksLeft / TICKS_PER_SECOND);
    // The value -1 stands for a reward that is ready, and the starting value -2 matches neither
    // that nor a real count, so the first call writes the caption.
    if (seconds == shownRewardSeconds) {
        return;
    }
    shownRewardSeconds = seconds;
    if (canReward) {
        caption->text.assign("Grap");
        return;
    }
    char line[32];
    // The parts carry no leading zeros: 37,250,000,000 ticks are 3725 seconds and read 1:2:5.
    // During the last second the caption reads 0:0:0 while the button is still off.
    std::snprintf(line, sizeof line, "%lld:%lld:%lld", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    caption->text.assign(line);
}

void UIManager::ArrangeRewardsRow() {
    // Two places, one for each object in the list looped over below; a third button in that list
    // needs a larger array.
    engine::RectTransform* row[2] = {};
    int count = 0;
    float width = 0.0f;
    const engine::GameObject* daily = dailyRewardBtn ? &dailyRewardBtn->gameObject() : nullptr;
    const engine::GameObject* free = freeCoinsBtn.Get();
    for (const engine::GameObject* object : {daily, free}) {
        // Only buttons switched on take up room, so callers must set the visibility of both before
        // they arrange the row.
        if (!object || !object->activeSelf()) {
            continue;
        }
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            row[count++] = rect;
            width += rect->sizeDelta.x;
        }
    }
    // One button alone sits in the middle rather than leaving half the row empty.
    float left = -0.5f * (width + REWARDS_ROW_GAP * static_cast<float>(std::max(0, count - 1)));
    // Here left is the left edge of the next button, and each button is placed by its middle. Two
    // buttons 200 wide start at -210 and land at -110 and 110; one alone starts at -100 and lands
    // at 0. With none shown the loop does not run.
    for (int i = 0; i < count; ++i) {
        row[i]->anchoredPosition.x = left + row[i]->sizeDelta.x * 0.5f;
        left += row[i]->sizeDelta.x + REWARDS_ROW_GAP;
    }
}

void UIManager::UpdateLifesUI(int lifeCount) {
    // The hearts fill in order: a count of 2 fills heart_0 and heart_1 and leaves heart_2 empty.
    SetHeartFull(heart_0, lifeCount != 0);
    SetHeartFull(heart_1, lifeCount != 0 && lifeCount != 1);
    SetHeartFull(heart_2, lifeCount != 0 && lifeCount != 1 && lifeCount != 2);
}

void UIManager::HandleMagnetTime(float time) {
    StartRoutine(CoutingDownMagnetTime(time));
}

void UIManager::StartReward(float delay, int coins) {
    if (!gameObject().activeInHierarchy()) {
        // No routine runs on hidden screens: the reward waits, still owed, for shown ones.
        if (auto* manager = VelmoroGames::CoinManager::Instance.Get()) {
            manager->ReturnUnpaid(coins);
        }
        return;
    }
    StartRoutine(RewardingCoins(delay, coins));
}

engine::Routine UIManager::ShowReviveUI(float delay) {
    co_await engine::WaitSeconds{delay};
    // The panel must be on before the countdown starts, because ReviveCountDown takes a hidden
    // panel as the player's answer and would quit at once.
    SetShown(reviveUI, true);
    StartRoutine(ReviveCountDown());
}

engine::Routine UIManager::ReviveCountDown() {
    float t = 0.0f;
    while (true) {
        GameManager* manager = GameManager::Instance.Get();
        float waitTime = manager ? manager->ReviveWaitTime() : 0.0f;
        // Tested before the division below, so a wait time of zero, which also stands in for a
        // missing manager, closes the offer instead of dividing by it.
        if (!(t < waitTime)) {
            SetShown(reviveUI, false);
            if (manager) {
                manager->GameOver();
            }
            co_return;
        }
        if (!IsShown(reviveUI)) {
            // Revive or skip was pressed; their handlers go on from here.
            co_return;
        }
        t += engine::Time::DeltaTime();
        // The cover empties as time runs out: after 1 second of a 4 second wait the fill is 0.75.
        SetFill(reviveCoverImg, std::lerp(1.0f, 0.0f, std::clamp(t / waitTime, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
}

engine::Routine UIManager::ShowGameOverUI(float delay) {
    co_await engine::WaitSeconds{delay};
    SetShown(gameplayUI, false);
    SetShown(gameOverUI, true);
    SetShown(gameNameTxt, false);
    SetShown(bestScoreTxt, true);
    SetShown(playBtn, false);
    SetShown(restartBtn, true);
    // Decided now: a video that becomes ready later does not bring the button.
    AdManager* ads = AdManager::Instance.Get();
    // Without an AdManager the button stays hidden, just as when no video is ready.
    SetShown(freeCoinsBtn, ads && ads->IsRewardedVideoAdReady());
    SetShown(dailyRewardBtn, true);
    // Has to come after the two lines that show or hide the buttons, since the row is laid out
    // from what is shown at this moment.
    ArrangeRewardsRow();
    RefreshDailyReward();
    SetShown(runSummary, true);
    const auto* score = VelmoroGames::ScoreManager::Instance.Get();
    SetShown(newBestMark, score && score->HasNewBestScore());
    SetShown(shareBtn, true);
    SetShown(shareImage, true);
    if (engine::RawImage* picture = shareImage.Get()) {
        const GameManager* manager = GameManager::Instance.Get();
        // The texture is replaced on every game over, with null when there is no manager, so a
        // picture from an earlier run cannot stay in the frame.
        picture->texture = manager ? manager->LoadedScrenshot() : nullptr;
        // No capture in this run, or an unreadable one: no picture, and no empty frame.
        if (!picture->texture) {
            picture->gameObject().SetActive(false);
        } else if (auto* box = picture->gameObject().GetComponent<engine::RectTransform>()) {
            // Whole and unstretched, whatever the window's shape when it was taken: a tall
            // phone's picture narrower, a landscape window's less high; its frame follows.
            box->sizeDelta = engine::FittedSize(
                glm::vec2(picture->texture->width, picture->texture->height), SHARE_IMAGE_BOUNDS);
        }
    }
}

engine::Routine UIManager::RewardingCoins(float delay, int coins) {
    // Listed before the wait, so that OnDisable can hand the coins back if the screens go while
    // this routine is still waiting.
    rewardsAwaitingPopup.push_back(coins);
    co_await engine::WaitSeconds{delay};
    // The entry is found by value, so of two equal rewards either may be removed, and what is left
    // adds up the same. The search must succeed, as erasing the end iterator is undefined:
    // anything that clears the list has to stop these routines too, as happens on disable.
    rewardsAwaitingPopup.erase(
        std::find(rewardsAwaitingPopup.begin(), rewardsAwaitingPopup.end(), coins));
    RewardedCoinsController* popup = rewardedCoinsControl.Get();
    // Play began meanwhile: the pop-up never opens over a run.
    if (popup && !(gameOverUI && !IsShown(gameOverUI))) {
        // The pop-up's object goes on first, because StartReward runs a routine and routines need
        // an active object.
        popup->gameObject().SetActive(true);
        popup->StartReward(coins);
    } else if (auto* manager = VelmoroGames::CoinManager::Instance.Get()) {
        // Coins handed back here are picked up by PayUnpaidRewards once the start or game-over
        // panel is shown.
        manager->ReturnUnpaid(coins);
    }
}

engine::Routine UIManager::CoutingDownMagnetTime(float time) {
    SetShown(magnetTimeImg, true);
    float t = 0.0f;
    while (true) {
        const PlayerController* player = PlayerController::Instance.Get();
        // The bar also ends early when the player dies or is gone. A time of zero or less ends it
        // on the first pass, before the division below.
        if (!(t < time) || !player || player->PlayerState() == PlayerState::Die) {
            SetShown(magnetTimeImg, false);
            // Refilled while hidden, so the next magnet does not open with the empty bar this one
            // left.
            SetFill(magnetTimeImg, 1.0f);
            co_return;
        }
        t += engine::Time::DeltaTime();
        SetFill(magnetTimeImg, std::lerp(1.0f, 0.0f, std::clamp(t / time, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
}

// No other handler here calls this, so a button that should click needs it wired beside its own
// action.
void UIManager::PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->PlaySound(sound->button, true, 1.0f);
    }
}

void UIManager::PlayBtn() {
    // No panel is touched here: OnGameStateChanged swaps them when the Playing state is announced.
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->PlayingGame();
    }
}

void UIManager::RestartBtn(float delay) {
    if (GameManager* manager = GameManager::Instance.Get()) {
        // Loads the active scene again by its name, so the same handler works whatever the scene
        // is called.
        manager->LoadScene(gameObject().world().Scenes().ActiveSceneName(), delay);
    }
}

void UIManager::NativeShareBtn() {
    if (VelmoroGames::ShareManager* share = VelmoroGames::ShareManager::Instance.Get()) {
        share->NativeShare();
    }
}

void UIManager::CharacterBtn() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->LoadScene("Character", CHARACTER_SCENE_DELAY);
    }
}

void UIManager::SettingBtn() {
    // The two groups trade places, and each animator is checked by itself, so one that is missing
    // does not keep the other from moving. BackBtn plays the reverse pair.
    if (servicesAnim) {
        servicesAnim->Play(servicesBtns_Hide);
    }
    if (settingAnim) {
        settingAnim->Play(settingBtns_Show);
    }
}

void UIManager::BackBtn() {
    if (settingAnim) {
        settingAnim->Play(settingBtns_Hide);
    }
    if (servicesAnim) {
        servicesAnim->Play(servicesBtns_Show);
    }
}

void UIManager::ToggleSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->ToggleMute();
    }
}

void UIManager::ToggleMusic() {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->ToggleMusic();
    }
}

void UIManager::RateAppBtn() {
    const VelmoroGames::ShareManager* share = VelmoroGames::ShareManager::Instance.Get();
    if (!share) {
        return;
    }
    if (share->AppUrl().empty()) {
        engine::LogWarning("screens",
                           "rate: no store page set (ShareManager appUrl in the scene data)");
        return;
    }
    engine::OpenLink(share->AppUrl());
}

void UIManager::FacebookShareBtn() {
    if (VelmoroGames::ShareManager* share = VelmoroGames::ShareManager::Instance.Get()) {
        share->FacebookShare();
    }
}

// ClaimReward is evaluated as an argument, before the routine starts, so the claim is made at the
// press and only the pop-up waits out the delay.
void UIManager::DailyRewardBtn() {
    VelmoroGames::DailyRewardManager* daily = VelmoroGames::DailyRewardManager::Instance.Get();
    if (!daily) {
        return;
    }
    // The reward is owed in the same save as the next reward time, before the pop-up shows.
    StartRoutine(RewardingCoins(DAILY_REWARD_DELAY, daily->ClaimReward()));
}

void UIManager::FreeCoinsBtn() {
    // Hidden before the row is arranged, so the daily reward button moves to the middle.
    SetShown(freeCoinsBtn, false);
    ArrangeRewardsRow();
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewardedVideoAd();
    }
}

void UIManager::ReviveBtn() {
    // Hiding the panel is what stops ReviveCountDown. Left on, the countdown would run on during
    // the video and end the run.
    SetShown(reviveUI, false);
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewardedVideoAd();
    }
}

void UIManager::SkipBtn() {
    // Hidden first, so that the countdown finds the panel gone and does not call GameOver a second
    // time.
    SetShown(reviveUI, false);
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->GameOver();
    }
}

const char* UIManager::ScreenName() const {
    const GameManager* manager = GameManager::Instance.Get();
    // With no GameManager the state counts as Prepare, so the name is "Start".
    const game::GameState state = manager ? manager->GameState() : game::GameState::Prepare;
    // Before a run the player sees the start screen; after that each state has its own.
    return state == game::GameState::Prepare ? "Start" : game::GameStateName(state);
}

void UIManager::Report(nlohmann::json& out) const {
    // While a newer instance is replacing this one both may be asked to report; only the current
    // one writes, so the older cannot overwrite its keys.
    if (Instance.Get() != this) {
        return;
    }
    out["screen"] = ScreenName();
    out["buttons"] = VisibleButtons();
}

nlohmann::json UIManager::VisibleButtons() const {
    nlohmann::json buttons = nlohmann::json::array();
    const engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
    // Hidden screens, or an object without a canvas, give an empty array rather than null, so
    // readers can loop over the result either way.
    if (!canvas || !gameObject().activeInHierarchy()) {
        return buttons;
    }
    const glm::ivec2 screen = canvas->ScreenSize();
    canvas->Walk(screen, [&](const engine::UiNode& node) {
        const auto* button = node.object->GetComponent<engine::Button>();
        // Buttons that are disabled as components or fully transparent are left out. One that
        // merely refuses clicks stays in, marked by its interactable value.
        if (!button || !button->enabled() || node.alpha <= 0.0f) {
            return;
        }
        // The top edge comes from the upper bound: on a screen 1920 high, a button whose max.y is
        // 1800 is reported at y 120.
        const engine::UiRect bounds = node.ScreenBounds();
        const glm::vec2 size = bounds.Size();
        // Canvas pixels run y up from the bottom; the report's from the top.
        const float top = static_cast<float>(screen.y) - bounds.max.y;
        buttons.push_back({{"name", node.object->name},
                           {"rect",
                            {std::lround(bounds.min.x), std::lround(top), std::lround(size.x),
                             std::lround(size.y)}},
                           {"interactable", button->interactable}});
    });
    return buttons;
}

}  // namespace game
