#pragma once
// UIManager: the screens of the gameplay scene (start, HUD, revive offer, game over) and the
// handlers of all its buttons.
#include "engine/core/Component.h"

namespace game {

class UIManager : public engine::ComponentT<UIManager> {
public:
    static inline engine::Ref<UIManager> Instance;

    // The player's life count changed or was reset: 0 to 3 full hearts.
    void UpdateLifesUI(int lifeCount);
    // Magnet mode began: the magnet bar empties over `time` seconds.
    void HandleMagnetTime(float time);
    // Shows the coin pop-up after `delay` seconds; the pop-up adds the coins.
    void StartReward(float delay, int coins);
};

}  // namespace game
