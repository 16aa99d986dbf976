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

// The component that answers for an upward interface while it holds its Instance; the
// interface asks it only while it is there and enabled.
template <class Interface>
class HeldUpward {
public:
    [[nodiscard]] static Interface* Current() {
        engine::Component* component = holder.Get();
        return component && component->isActiveAndEnabled() ? dynamic_cast<Interface*>(component)
                                                            : nullptr;
    }
    static void Hold(engine::Component& component) { holder = &component; }

protected:
    HeldUpward() = default;
    ~HeldUpward() = default;
    HeldUpward(const HeldUpward&) = default;
    HeldUpward& operator=(const HeldUpward&) = default;

private:
    static inline engine::Ref<engine::Component> holder;
};

// The gameplay scene's screens (UIManager).
class GameScreens : public HeldUpward<GameScreens> {
public:
    virtual void UpdateLifesUI(int lifeCount) = 0;
    virtual void HandleMagnetTime(float time) = 0;
    virtual void StartReward(float delay, int coins) = 0;

protected:
    ~GameScreens() = default;
};

// The rewarded videos of the ad flow (AdManager).
class RewardedVideos : public HeldUpward<RewardedVideos> {
public:
    [[nodiscard]] virtual bool IsRewardedVideoAdReady() = 0;

protected:
    ~RewardedVideos() = default;
};

}  // namespace game
