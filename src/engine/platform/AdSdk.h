#pragma once
// AdSdk: the advertising network the game's ad adapters talk to.
//
// A platform's ad package offers placements (named slots such as a banner or a full-screen
// video) that load on their own and answer whether they are ready at the moment they are asked.
// A video shown with a result callback leads to exactly one call of that callback, also when
// showing it fails. The banner, once shown, stays on screen; the game never positions it.
//
// A World's network is one of its services, installed once (the desktop's house-ad network, a
// scripted one in tests):
//
//   world.Install<AdSdk>(std::make_unique<LocalAdNetwork>());
//   const bool ready = Service<AdSdk>().IsReady(placement);        // in a component
//
// A World given none has a network that is never ready (--ads off).
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AdShowResult { Failed, Skipped, Finished };

// What watching a video to the end gives, in the player's words, for a network that says so
// while it plays and at its end; empty texts: the game does not say.
struct AdReward {
    std::string name;     // what it is called: "Second chance", "Free coins"
    std::string outcome;  // what then happens: "Your run goes on!"
};

struct AdShowOptions {
    // Called once with the outcome of the video; may be empty for a plain show.
    std::function<void(AdShowResult)> resultCallback;
    AdReward reward;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, const AdShowOptions& options) = 0;

    [[nodiscard]] virtual bool BannerIsLoaded() const = 0;
    virtual void BannerLoad(const std::string& placementId) = 0;
    virtual void BannerShow(const std::string& placementId) = 0;
    virtual void BannerHide(bool destroyBanner) = 0;

    // The network of a World given none: never ready, and a video asked for fails at once.
    [[nodiscard]] static std::unique_ptr<AdSdk> MakeDefault();
};

}  // namespace engine
