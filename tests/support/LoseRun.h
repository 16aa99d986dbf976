#pragma once
// A player stand-in that asks for the screenshot from its Update when told, as the player does
// when a run is lost.
#include "engine/core/Component.h"
#include "share/ShareManager.h"

namespace testing_support {

class LoseRun final : public engine::ComponentT<LoseRun> {
public:
    bool now = false;
    void Update() override {
        if (now) {
            VelmoroGames::ShareManager::Instance->CreateScreenshot();
            now = false;
        }
    }
};

}  // namespace testing_support
