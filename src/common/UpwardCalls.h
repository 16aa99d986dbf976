#pragma once
// The few calls that go up from the game to the layers above it.
//
// The screens (ui) and the ad scheduling (ads) call down into the game freely; the character's
// life marks and magnet bar, its question whether a revive can be offered, and the ad flow's
// coin reward go the other way. They reach UIManager and AdManager through these two small
// interfaces, which those implement and hold while they hold their Instance, so no folder
// below includes one above. With nobody holding them (a scene without screens, a test), the
// calls find nobody and do nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The holder of an upward interface, when it is there to answer.
template <class Interface>
Interface* EnabledHolder(const engine::Ref<engine::Component>& holder) {
    engine::Component* component = holder.Get();
    return component && component->isActiveAndEnabled() ? dynamic_cast<Interface*>(component)
                                                        : nullptr;
}

// The gameplay scene's screens (UIManager).
class GameScreens {
public:
    virtual void UpdateLifesUI(int lifeCount) = 0;
    virtual void HandleMagnetTime(float time) = 0;
    virtual void StartReward(float delay, int coins) = 0;

    // The screens now shown, if any.
    [[nodiscard]] static GameScreens* Current() { return EnabledHolder<GameScreens>(holder); }
    static void Hold(engine::Component& screens) { holder = &screens; }

protected:
    GameScreens() = default;
    ~GameScreens() = default;
    GameScreens(const GameScreens&) = default;
    GameScreens& operator=(const GameScreens&) = default;

private:
    static inline engine::Ref<engine::Component> holder;
};

// The rewarded videos of the ad flow (AdManager).
class RewardedVideos {
public:
    [[nodiscard]] virtual bool IsRewardedVideoAdReady() = 0;

    [[nodiscard]] static RewardedVideos* Current() { return EnabledHolder<RewardedVideos>(holder); }
    static void Hold(engine::Component& ads) { holder = &ads; }

protected:
    RewardedVideos() = default;
    ~RewardedVideos() = default;
    RewardedVideos(const RewardedVideos&) = default;
    RewardedVideos& operator=(const RewardedVideos&) = default;

private:
    static inline engine::Ref<engine::Component> holder;
};

}  // namespace game
