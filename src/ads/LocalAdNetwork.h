#pragma once
// LocalAdNetwork: the desktop's ad network behind engine::AdSdk, a house-ad network that only
// ever advertises stairhop itself.
//
// Placements load on their own from initialisation: a video placement is ready once its load
// time has passed (real time), and loads again from the moment its video closes; the banner
// loads the same way and again on each BannerLoad. Nothing is ready before Initialize, or while
// a video plays. A shown video covers the screen (LocalAdNetworkView draws it and the banner)
// and reports Finished when it was watched to the end, Skipped when it was closed early, and
// Failed when it could not be shown: an unknown or unready placement, no view to show it in, or
// a simulated failure (failureRate). Every video shown with a callback reports exactly once.
//
// The settings (placements, load times, failure rate) come from the view's scene data; the game
// identifier and test mode from Initialize.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/AdSdk.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class LocalAdNetworkView;

// One full-screen video placement, as the network's dashboard would set it.
struct LocalAdPlacement {
    std::string id;
    float loadTime = 3.0f;        // seconds from initialisation, or from the last close, to ready
    float length = 15.0f;         // seconds the video runs
    float skippableAfter = 0.0f;  // seconds before the close button can be used
    bool rewarded = false;        // shows the reward count-down and end card

    void Fields(engine::FieldVisitor& v);
};

struct LocalAdSettings {
    std::vector<LocalAdPlacement> placements;
    float bannerLoadTime = 2.0f;
    float failureRate = 0.0f;  // chance in [0, 1] that showing a video fails
};

class LocalAdNetwork final : public engine::AdSdk {
public:
    explicit LocalAdNetwork(uint32_t failureSeed = 0x5EEDu) : failureRandom(failureSeed) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, const engine::AdShowOptions& options) override;
    [[nodiscard]] bool BannerIsLoaded() const override;
    void BannerLoad(const std::string& placementId) override;
    void BannerShow(const std::string& placementId) override;
    void BannerHide(bool destroyBanner) override;

    // The view that draws this network's videos and banner; the first one keeps the role.
    // Returns whether `view` now holds it.
    bool AttachView(LocalAdNetworkView& view, const LocalAdSettings& settings);
    void DetachView(const LocalAdNetworkView& view);
    [[nodiscard]] bool HasView() const { return view != nullptr; }

    // The view's report that the video it was showing has closed.
    void OnVideoClosed(engine::AdShowResult result);

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const std::string& GameId() const { return gameId; }
    [[nodiscard]] bool TestMode() const { return testMode; }
    [[nodiscard]] bool IsVideoPlaying() const { return playing.has_value(); }
    [[nodiscard]] const LocalAdSettings& Settings() const { return settings; }

private:
    struct Playing {
        std::string placementId;
        engine::AdShowOptions options;
    };

    [[nodiscard]] const LocalAdPlacement* FindPlacement(const std::string& placementId) const;
    [[nodiscard]] double LoadStart(const std::string& placementId) const;
    void Fail(const std::string& placementId, const engine::AdShowOptions& options,
              const std::string& why);
    [[nodiscard]] static double Now();

    LocalAdSettings settings;
    LocalAdNetworkView* view = nullptr;
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    double initializedAt = 0.0;
    // When each video placement began its current load (absent: at initialisation).
    std::vector<std::pair<std::string, double>> loadStarts;
    std::optional<double> bannerLoadStart;
    std::optional<Playing> playing;
    std::mt19937 failureRandom;  // its own stream: ads never shift the game's random sequence
};

}  // namespace game
