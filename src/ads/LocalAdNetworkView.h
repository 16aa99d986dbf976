#pragma once
// LocalAdNetworkView: the screen of the desktop's house-ad network (LocalAdNetwork) and its
// scene-set settings.
//
// A full-screen video: an animated ad for stairhop with a count-down ring, a close button
// ("Skip" while it runs, "Close" at its end card) and a progress bar; for a rewarded video the
// count-down says when the reward is earned. Watched to the end, it shows a short end card and
// closes by itself as Finished; closed early, it ends as Skipped. While it plays, game time
// stands still (the video runs on real time) and it catches every press, so nothing of the game
// moves or reacts under it. The banner is a strip along the bottom of the screen that lets the
// pointer through.
//
// Both are drawn on canvases above every game screen (SORTING_ORDER). The view takes the role
// with the installed LocalAdNetwork in Awake, when that network has none, and gives it back when
// it goes; with any other network installed it does nothing. Put it where it lives for the whole
// program run (beside AdManager).
#include <string>
#include <vector>

#include "ads/LocalAdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class HouseAdScene;
class HouseAdIcon;
class CountdownRing;

class LocalAdNetworkView : public engine::ComponentT<LocalAdNetworkView> {
public:
    // Above every screen of the game.
    static constexpr int SORTING_ORDER = 1000;
    // Height of the banner strip in canvas units; screens keep their buttons above it.
    static constexpr float BANNER_HEIGHT = 100.0f;

    // Scene-set settings of the network.
    std::vector<LocalAdPlacement> placements;
    float bannerLoadTime = 2.0f;
    float failureRate = 0.0f;
    // Seconds the end card of a watched video stays before it closes by itself.
    float endCardTime = 1.5f;

    // Called by the network.
    // `reward`: what a rewarded video gives, for its count-down and end card (empty texts: a
    // reward, unnamed).
    void PlayVideo(const LocalAdPlacement& placement, bool testMode,
                   const engine::AdReward& reward);
    void ShowBanner();
    void HideBanner();

    // The close button: ends a running video as skipped (once it may be skipped) and a video at
    // its end card as finished.
    void CloseBtn();

    [[nodiscard]] bool IsVideoShown() const;
    [[nodiscard]] bool IsBannerShown() const;
    // Seconds of the video watched so far.
    [[nodiscard]] float VideoElapsed() const { return elapsed; }
    [[nodiscard]] engine::Button* CloseButton() const;

    // Before the ad adapters, whose first frame initialises the network.
    [[nodiscard]] int ExecutionOrder() const override { return -70; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    void BuildVideo();
    void BuildBanner();
    void RefreshVideo();
    void EndVideo(engine::AdShowResult result);
    [[nodiscard]] LocalAdNetwork* Network() const;

    bool attached = false;
    // The video being shown.
    LocalAdPlacement current;
    engine::AdReward currentReward;
    bool playing = false;
    float elapsed = 0.0f;
    bool pausedBefore = false;
    float bannerTime = 0.0f;

    engine::Ref<engine::GameObject> videoRoot;
    engine::Ref<engine::GameObject> bannerRoot;
    engine::Ref<HouseAdScene> scene;
    engine::Ref<HouseAdIcon> icon;
    engine::Ref<CountdownRing> ring;
    engine::Ref<engine::Text> ringText;
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Text> testBadge;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeText;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::GameObject> endCard;
    engine::Ref<engine::Text> endCardText;
    engine::Ref<engine::GameObject> callToAction;
};

}  // namespace game
