/*
 * Simulates an ad network by comparing clock times: nothing is fetched, and a placement counts as
 * loaded once enough real time has passed since its load start. Show hands a ready video to the
 * attached view and remembers it in playing until OnVideoClosed clears it, restarts that
 * placement's load and passes the result on. Initialize and AttachView must both have happened
 * before a video can play.
 */
#include "ads/LocalAdNetwork.h"

#include <algorithm>

#include "ads/LocalAdNetworkView.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void LocalAdPlacement::Fields(engine::FieldVisitor& v) {
    v("id", id);
    v("loadTime", loadTime, engine::FieldRange{0, 3600});
    v("length", length, engine::FieldRange{0.5, 600});
    v("skippableAfter", skippableAfter, engine::FieldRange{0, 600});
    v("rewarded", rewarded);
}

// Later calls are ignored, even with another id, since a new start time would make loaded
// placements unready again.
void LocalAdNetwork::Initialize(const std::string& id, bool test) {
    if (initialized) {
        return;
    }
    initialized = true;
    gameId = id;
    testMode = test;
    initializedAt = Now();
    // The banner starts loading with everything else, as a real network's would.
    bannerLoadStart = initializedAt;
}

bool LocalAdNetwork::IsReady(const std::string& placementId) const {
    const LocalAdPlacement* placement = FindPlacement(placementId);
    if (!initialized || !placement || playing) {
        return false;
    }
    // With a load time of 3, a video closed at second 20 is ready again at second 23.
    return Now() - LoadStart(placementId) >= placement->loadTime;
}

void LocalAdNetwork::Show(const std::string& placementId, const engine::AdShowOptions& options) {
    if (!initialized) {
        Fail(placementId, options, "the network is not initialised");
        return;
    }
    if (!FindPlacement(placementId)) {
        Fail(placementId, options, "no such placement");
        return;
    }
    // The earlier checks have ruled out the other causes, so only a running video or an unfinished
    // load is left to report.
    if (!IsReady(placementId)) {
        Fail(placementId, options, playing ? "another video is playing" : "it is not loaded yet");
        return;
    }
    if (!view) {
        Fail(placementId, options, "there is no screen to show it on");
        return;
    }
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    // A rate of 0 skips the random draw altogether. At 0.25 a draw of 0.1 fails and one of 0.6
    // plays.
    if (settings.failureRate > 0.0f && chance(failureRandom) < settings.failureRate) {
        // The video is used up as a real one that failed to play would be.
        std::erase_if(loadStarts, [&](const auto& entry) { return entry.first == placementId; });
        loadStarts.emplace_back(placementId, Now());
        Fail(placementId, options, "simulated failure");
        return;
    }
    // Set before the view is called, so that a close reported from within PlayVideo still finds
    // its video.
    playing = Playing{placementId, options};
    view->PlayVideo(*FindPlacement(placementId), testMode, options.reward);
}

void LocalAdNetwork::OnVideoClosed(engine::AdShowResult result) {
    if (!playing) {
        return;
    }
    // The video is moved out and its reload started before the callback runs, so the callback sees
    // a network that is no longer playing and may call Show itself. A second close report finds
    // playing empty and is dropped.
    Playing ended = std::move(*playing);
    playing.reset();
    std::erase_if(loadStarts, [&](const auto& entry) { return entry.first == ended.placementId; });
    loadStarts.emplace_back(ended.placementId, Now());
    if (ended.options.resultCallback) {
        ended.options.resultCallback(result);
    }
}

bool LocalAdNetwork::BannerIsLoaded() const {
    return initialized && bannerLoadStart && Now() - *bannerLoadStart >= settings.bannerLoadTime;
}

void LocalAdNetwork::BannerLoad(const std::string&) {
    // A load under way goes on; a loaded banner stays loaded.
    if (initialized && !bannerLoadStart) {
        bannerLoadStart = Now();
    }
}

void LocalAdNetwork::BannerShow(const std::string&) {
    if (BannerIsLoaded() && view) {
        view->ShowBanner();
    }
}

void LocalAdNetwork::BannerHide(bool destroyBanner) {
    if (view) {
        view->HideBanner();
    }
    if (destroyBanner) {
        bannerLoadStart.reset();
    }
}

// A refused view's settings are dropped too, and the holder attaching again gets true but keeps
// its first settings.
bool LocalAdNetwork::AttachView(LocalAdNetworkView& newView, const LocalAdSettings& newSettings) {
    if (view) {
        return view == &newView;
    }
    view = &newView;
    settings = newSettings;
    return true;
}

void LocalAdNetwork::DetachView(const LocalAdNetworkView& oldView) {
    if (view != &oldView) {
        return;
    }
    // Cleared before the failure is reported, so a callback that asks for another video cannot
    // reach the departing view.
    view = nullptr;
    // A video that loses its screen ends as failed, so nobody waits for it forever.
    if (playing) {
        OnVideoClosed(engine::AdShowResult::Failed);
    }
}

// The pointer leads into settings, so it must not be kept across an AttachView that replaces them.
const LocalAdPlacement* LocalAdNetwork::FindPlacement(const std::string& placementId) const {
    auto it = std::find_if(settings.placements.begin(), settings.placements.end(),
                           [&](const LocalAdPlacement& p) { return p.id == placementId; });
    return it == settings.placements.end() ? nullptr : &*it;
}

// Entries exist only for placements that were played or failed by simulation; the others count
// from initialisation.
double LocalAdNetwork::LoadStart(const std::string& placementId) const {
    for (const auto& [id, at] : loadStarts) {
        if (id == placementId) {
            return at;
        }
    }
    return initializedAt;
}

// The callback runs inside the caller's Show, before it returns. Neither playing nor the load
// times are touched here.
void LocalAdNetwork::Fail(const std::string& placementId, const engine::AdShowOptions& options,
                          const std::string& why) {
    engine::LogWarning("ads", "video '" + placementId + "' not shown: " + why);
    if (options.resultCallback) {
        options.resultCallback(engine::AdShowResult::Failed);
    }
}

// Without a current world the clock reads 0 instead of asking for a time.
double LocalAdNetwork::Now() {
    return engine::World::HasCurrent() ? engine::Time::RealTimeExact() : 0.0;
}

}  // namespace game
