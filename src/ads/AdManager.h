#pragma once
// AdManager: when advertising is shown and what a watched video earns.
//
// A long-lived service (the first one stays for the program run). It starts the banner once,
// counts the game's state changes to offer an interstitial every N-th time, answers whether a
// rewarded video can be offered, shows it, and turns its outcome into a revive of the run or a
// coin reward paid through the game screens. It never talks to a network itself: the adapters
// (PlatformAdController, AdmobController) do.
#include "common/GameTypes.h"
#include "engine/core/Component.h"

namespace game {

class AdManager : public engine::ComponentT<AdManager> {
public:
    static inline engine::Ref<AdManager> Instance;

    // Whether a rewarded video can be offered now; remembers the network in readyAdType.
    [[nodiscard]] bool IsRewardedVideoAdReady();
    // Shows a rewarded video on the network found ready by the last query.
    void ShowRewardedVideoAd();
    // The adapters' report of a rewarded video; acted on at this component's next frame.
    void OnRewardedVideoClosed(bool isFinishedVideo);
};

}  // namespace game
