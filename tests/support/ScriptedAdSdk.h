#pragma once
// An ad network for tests: the test sets which placements are ready and whether a banner is
// loaded, and decides when and how a shown video ends. Every call is recorded. Install it for
// one test with ScopedAdSdk.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AdSdk.h"

namespace testing_support {

class ScriptedAdSdk final : public engine::AdSdk {
public:
    struct ShowCall {
        std::string placementId;
        engine::AdShowOptions options;
        double gameTime = 0.0;
    };
    struct BannerLoadCall {
        std::string placementId;
        double gameTime = 0.0;
    };

    // Set by the test.
    std::map<std::string, bool> ready;
    bool bannerLoaded = false;

    // Recorded.
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<ShowCall> shows;
    std::vector<BannerLoadCall> bannerLoads;
    std::vector<std::string> bannerShows;
    std::vector<bool> bannerHides;

    void Initialize(const std::string& id, bool test) override {
        ++initializeCalls;
        gameId = id;
        testMode = test;
    }
    [[nodiscard]] bool IsReady(const std::string& placementId) const override {
        auto it = ready.find(placementId);
        return it != ready.end() && it->second;
    }
    void Show(const std::string& placementId, const engine::AdShowOptions& options) override {
        shows.push_back({placementId, options, Now()});
    }
    [[nodiscard]] bool BannerIsLoaded() const override { return bannerLoaded; }
    void BannerLoad(const std::string& placementId) override {
        bannerLoads.push_back({placementId, Now()});
    }
    void BannerShow(const std::string& placementId) override { bannerShows.push_back(placementId); }
    void BannerHide(bool destroyBanner) override { bannerHides.push_back(destroyBanner); }

    // Ends the latest shown video with `result` through its callback, as the network would.
    void EndVideo(engine::AdShowResult result) {
        ASSERT_FALSE(shows.empty()) << "no video was shown";
        ASSERT_TRUE(shows.back().options.resultCallback) << "the last show has no callback";
        auto callback = shows.back().options.resultCallback;
        callback(result);
    }

private:
    static double Now() { return engine::Time::GameTimeExact(); }
};

// A scripted network installed on a World (which owns it; this only points at it).
class InstalledAdSdk {
public:
    explicit InstalledAdSdk(engine::World& world)
        : sdk(&static_cast<ScriptedAdSdk&>(
              world.Install<engine::AdSdk>(std::make_unique<ScriptedAdSdk>()))) {}

    ScriptedAdSdk& operator*() { return *sdk; }
    ScriptedAdSdk* operator->() { return sdk; }

private:
    ScriptedAdSdk* sdk;
};

}  // namespace testing_support
