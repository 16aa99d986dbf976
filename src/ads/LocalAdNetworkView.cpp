/*
 * Builds and drives the two house-ad displays, a full-screen video and a bottom banner, as object
 * trees under the component's own object. Each tree is made on its first use and afterwards only
 * switched on and off. PlayVideo stores the placement and reward and pauses the game; Update then
 * adds real time to the elapsed seconds, and RefreshVideo derives the video's changing texts, bars
 * and end card from that number. A press on the close button, the end card running out and the
 * view being disabled all lead to EndVideo, which restores the pause state and reports the result
 * to the network.
 */
#include "ads/LocalAdNetworkView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "ads/HouseAdArt.h"
#include "common/Palette.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using glm::vec2;

constexpr Color INK = Color::FromHex(0x1B2440FF);
constexpr Color PANEL = Color::FromHex(0x101830B8);
constexpr Color WHITE = Color::FromHex(0xFFFFFFFF);
constexpr Color SHADOW = Color::FromHex(0x0E2A5A59);
constexpr Color BANNER_TOP = Color::FromHex(0x2D4378FF);
constexpr Color BANNER_BOTTOM = Color::FromHex(0x1A2648FF);

// Anchors are fractions of the parent with y pointing up, so {0, 1} is its top left corner and
// items of the top bar take negative y offsets.
GameObject& Rect(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
    GameObject& object = parent.world().CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    return object;
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& object = parent.world().CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Stretch();
    return object;
}

engine::Text& Label(GameObject& object, const char* text, float size, const Color& color, bool bold,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    return label;
}

engine::Image& Fill(GameObject& object, const Color& color) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

// A canvas of its own above every screen of the game, hidden until it is needed.
GameObject& AdCanvas(GameObject& owner, const char* name) {
    GameObject& object = owner.world().CreateObject(name, &owner.transform());
    // Inactive before it gets its canvas and children, so a half-built ad cannot appear.
    object.SetActive(false);
    object.AddComponent<engine::Canvas>().sortingOrder = LocalAdNetworkView::SORTING_ORDER;
    return object;
}

}  // namespace

// Expects that no video is playing: a second call would take this view's own pause for the state
// to restore.
void LocalAdNetworkView::PlayVideo(const LocalAdPlacement& placement, bool testMode,
                                   const engine::AdReward& reward) {
    BuildVideo();
    current = placement;
    currentReward = reward;
    playing = true;
    elapsed = 0.0f;
    testBadge->gameObject().SetActive(testMode);
    // The game stands still under the video; the video itself runs on real time.
    pausedBefore = engine::Time::IsPaused();
    // The earlier state has to be read before this call. EndVideo puts it back, so a game that was
    // already paused stays paused after the ad.
    engine::Time::SetPaused(true);
    videoRoot->SetActive(true);
    // Refreshed at once, so the tree reused from an earlier video does not show that one's last
    // texts and end card.
    RefreshVideo();
}

void LocalAdNetworkView::ShowBanner() {
    BuildBanner();
    bannerRoot->SetActive(true);
}

void LocalAdNetworkView::HideBanner() {
    // Hiding a banner that was never shown is a no-op, as its tree does not exist yet.
    if (bannerRoot) {
        bannerRoot->SetActive(false);
    }
}

void LocalAdNetworkView::CloseBtn() {
    if (!playing) {
        return;
    }
    // The end is tested before the skip time, so a press on the end card counts as watched. With a
    // length of 15 and skipping after 5, a press at 3 s does nothing, at 7 s gives Skipped and at
    // 15.5 s gives Finished.
    if (elapsed >= current.length) {
        EndVideo(engine::AdShowResult::Finished);
    } else if (elapsed >= current.skippableAfter) {
        EndVideo(engine::AdShowResult::Skipped);
    }
}

bool LocalAdNetworkView::IsVideoShown() const {
    return playing && videoRoot && videoRoot->activeSelf();
}

bool LocalAdNetworkView::IsBannerShown() const {
    return bannerRoot && bannerRoot->activeSelf();
}

engine::Button* LocalAdNetworkView::CloseButton() const {
    return closeButton.Get();
}

void LocalAdNetworkView::Fields(engine::FieldVisitor& v) {
    v("placements", placements);
    v("bannerLoadTime", bannerLoadTime, engine::FieldRange{0, 3600});
    v("failureRate", failureRate, engine::FieldRange{0, 1});
    v("endCardTime", endCardTime, engine::FieldRange{0, 60});
}

// The network gets its three settings once, here; endCardTime stays with the view because only
// Update needs it. With another kind of network installed, attached remains false.
void LocalAdNetworkView::Awake() {
    if (LocalAdNetwork* network = Network()) {
        attached =
            network->AttachView(*this, LocalAdSettings{placements, bannerLoadTime, failureRate});
    }
}

void LocalAdNetworkView::Update() {
    // Game time is paused under a video, so the scaled step would never bring it to its end.
    const float step = engine::Time::RealDeltaTime();
    if (IsBannerShown()) {
        bannerTime += step;
        icon->time = bannerTime;
    }
    if (!playing) {
        return;
    }
    elapsed += step;
    // The end card's time is added to the video's: a length of 15 with 1.5 for the card closes at
    // 16.5 s, unless the player closes it sooner.
    if (elapsed >= current.length + endCardTime) {
        EndVideo(engine::AdShowResult::Finished);
        // The network has been told by now and may have reacted, so the ended video is not
        // refreshed any more.
        return;
    }
    RefreshVideo();
}

void LocalAdNetworkView::OnDisable() {
    // A video whose screen goes away ends unwatched rather than leaving the game waiting.
    if (playing) {
        EndVideo(engine::AdShowResult::Skipped);
    }
}

void LocalAdNetworkView::OnDestroy() {
    // Only a view that got the role gives it back, so a spare copy cannot detach the one in use.
    if (attached) {
        if (LocalAdNetwork* network = Network()) {
            network->DetachView(*this);
        }
        attached = false;
    }
}

void LocalAdNetworkView::Report(nlohmann::json& out) const {
    // A view without the role writes nothing, which keeps it from overwriting the values of the
    // attached one.
    if (!attached) {
        return;
    }
    out["adVideoShown"] = IsVideoShown();
    out["adBannerShown"] = IsBannerShown();
}

LocalAdNetwork* LocalAdNetworkView::Network() const {
    // The pointer form of the cast gives null for any other network instead of throwing, so
    // callers have to check the result.
    return dynamic_cast<LocalAdNetwork*>(&Service<engine::AdSdk>());
}

// The order matters: the view is idle and the pause restored before the network hears of the
// result, so whatever it starts in reply, even another video, is not undone here.
void LocalAdNetworkView::EndVideo(engine::AdShowResult result) {
    playing = false;
    engine::Time::SetPaused(pausedBefore);
    if (videoRoot) {
        videoRoot->SetActive(false);
    }
    if (LocalAdNetwork* network = attached ? Network() : nullptr) {
        network->OnVideoClosed(result);
    }
}

// Needs the tree from BuildVideo. It keeps no state of its own beyond what it draws, so it may be
// called at any elapsed time.
void LocalAdNetworkView::RefreshVideo() {
    scene->time = elapsed;
    const float left = std::max(0.0f, current.length - elapsed);
    const bool ended = left <= 0.0f;
    // At 6 s of 15 there are 9 left, so the ring is at 0.6 while the progress bar below stands at
    // 0.4. A length of zero would divide by zero and counts as ended.
    ring->fill = current.length > 0.0f ? left / current.length : 0.0f;
    // Texts are written into their own buffers, which keep their room between frames.
    char line[48];
    // Rounded up, so 8.2 s left reads 9 and the number does not reach 0 before the tick replaces
    // it.
    std::snprintf(line, sizeof line, "%d", static_cast<int>(std::ceil(left)));
    ringText->text.assign(ended ? "\u2713" : line);
    if (current.rewarded) {
        // The count-down names what the player is watching for, as the end card says what it did.
        const char* name = currentReward.name.empty() ? "Reward" : currentReward.name.c_str();
        if (ended) {
            // The buffer holds 47 bytes and a terminator; a longer reward name is cut off, not
            // written past the end. The ring has already copied its number, so the buffer is free
            // again.
            std::snprintf(line, sizeof line, "%s earned!", name);
        } else {
            std::snprintf(line, sizeof line, "%s in %d s", name, static_cast<int>(std::ceil(left)));
        }
        caption->text.assign(line);
    } else {
        caption->text.clear();
    }
    const float skipIn = current.skippableAfter - elapsed;
    // The same limit as in CloseBtn, so the button becomes pressable at the moment a press would
    // have an effect.
    closeButton->interactable = skipIn <= 0.0f;
    if (ended) {
        closeText->text.assign("Close \u00D7");
    } else if (skipIn > 0.0f) {
        std::snprintf(line, sizeof line, "Skip in %d", static_cast<int>(std::ceil(skipIn)));
        closeText->text.assign(line);
    } else {
        closeText->text.assign("Skip \u00D7");
    }
    progress->fillAmount = current.length > 0.0f ? std::min(1.0f, elapsed / current.length) : 1.0f;
    endCard->SetActive(ended);
    if (!current.rewarded) {
        endCardText->text.assign("See you up there");
    } else {
        endCardText->text.assign(currentReward.outcome.empty() ? "Your reward is on the way"
                                                               : currentReward.outcome.c_str());
    }
    // The call to action breathes.
    const float pulse = 1.0f + 0.04f * std::sin(elapsed * 5.0f);
    callToAction->transform().SetLocalScale({pulse, pulse, 1.0f});
}

void LocalAdNetworkView::BuildVideo() {
    if (videoRoot) {
        return;
    }
    GameObject& root = AdCanvas(gameObject(), "HouseAdVideo");
    videoRoot = root;

    // The whole screen catches the pointer: nothing under the video reacts.
    GameObject& art = Stretched(root, "Scene");
    scene = art.AddComponent<HouseAdScene>();
    scene->raycastTarget = true;

    // The same text as the title, shifted 5 to the right and 7 down; a change to the title's text
    // or size has to be made in both.
    GameObject& titleShadow = Rect(root, "TitleShadow", {0.5f, 1}, {5, -257}, {700, 130});
    Label(titleShadow, "STAIRHOP", 116, SHADOW, true);
    GameObject& title = Rect(root, "Title", {0.5f, 1}, {0, -250}, {700, 130});
    Label(title, "STAIRHOP", 116, WHITE, true);
    GameObject& tagline = Rect(root, "Tagline", {0.5f, 1}, {0, -395}, {700, 60});
    Label(tagline, "Hop up the endless stairs!", 44, WHITE, true);

    // Top bar: count-down at the left, the ad badge beside it, the close button at the right.
    GameObject& ringObject = Rect(root, "Countdown", {0, 1}, {80, -80}, {92, 92});
    ring = ringObject.AddComponent<CountdownRing>();
    ring->color = art::palette::GOLD;
    ring->thickness = 9.0f;
    ringText = Label(ringObject, "", 40, WHITE, true);
    // As large as the line buffer in RefreshVideo, so the per-frame assigns fit without
    // allocating.
    ringText->text.reserve(48);

    GameObject& badge = Rect(root, "AdBadge", {0, 1}, {172, -80}, {64, 40});
    Fill(badge, art::palette::GOLD);
    Label(badge, "Ad", 28, INK, true);
    GameObject& test = Rect(root, "TestBadge", {0, 1}, {150, -142}, {260, 36});
    Fill(test, art::palette::DANGER_RED);
    testBadge = Label(test, "TEST AD", 24, WHITE, true);
    const LocalAdNetwork* network = Network();
    // Written once, when the tree is built; without a game identifier the plain label stays.
    if (network && !network->GameId().empty()) {
        testBadge->text = "TEST AD \u00B7 game " + network->GameId();
    }

    GameObject& close = Rect(root, "CloseBtn", {1, 1}, {-110, -80}, {180, 72});
    Fill(close, PANEL);
    closeButton = close.AddComponent<engine::Button>();
    // Holds a Ref instead of a bare pointer, so a press that arrives after the view has gone does
    // nothing.
    closeButton->AddListener([self = engine::Ref<LocalAdNetworkView>(this)] {
        if (LocalAdNetworkView* view = self.Get()) {
            view->CloseBtn();
        }
    });
    closeText = Label(close, "Skip \u00D7", 32, WHITE, true);
    closeText->text.reserve(48);

    GameObject& captionObject = Rect(root, "Caption", {0.5f, 1}, {0, -150}, {600, 50});
    caption = Label(captionObject, "", 34, WHITE, true);
    caption->text.reserve(48);

    GameObject& features = Rect(root, "Features", {0.5f, 0}, {0, 196}, {700, 50});
    Fill(features, PANEL);
    Label(features, "Steer \u00B7 Collect coins \u00B7 Beat your best", 32, WHITE, true);
    GameObject& cta = Rect(root, "CallToAction", {0.5f, 0}, {0, 60}, {380, 100});
    Fill(cta, art::palette::GOLD);
    Label(cta, "PLAY FREE", 52, INK, true);
    callToAction = cta;

    GameObject& track = Rect(root, "ProgressTrack", {0.5f, 0}, {0, 0}, {720, 12});
    // These three lines replace the fixed placement given above: anchored to both bottom corners
    // with no extra width, the track spans the screen whatever its width.
    track.GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    track.GetComponent<engine::RectTransform>()->anchorMax = {1, 0};
    track.GetComponent<engine::RectTransform>()->sizeDelta = {0, 12};
    Fill(track, Color{0, 0, 0, 0.3f});
    GameObject& bar = Stretched(track, "Progress");
    progress = Fill(bar, art::palette::GOLD);
    progress->fillMethod = engine::FillMethod::Horizontal;

    GameObject& card = Rect(root, "EndCard", {0.5f, 0.5f}, {0, 60}, {600, 220});
    Fill(card, PANEL);
    GameObject& thanks = Rect(card, "Thanks", {0.5f, 0.5f}, {0, 40}, {580, 80});
    Label(thanks, "Thanks for watching!", 50, WHITE, true);
    GameObject& more = Rect(card, "More", {0.5f, 0.5f}, {0, -40}, {580, 60});
    endCardText = Label(more, "", 34, art::palette::GOLD_LIGHT, true);
    card.SetActive(false);
    endCard = card;
}

// Nothing here sets raycastTarget, as the video's scene does; keep it so, since the banner must
// let the pointer through.
void LocalAdNetworkView::BuildBanner() {
    if (bannerRoot) {
        return;
    }
    GameObject& root = AdCanvas(gameObject(), "HouseAdBanner");
    bannerRoot = root;
    GameObject& strip = root.world().CreateObject("Strip", &root.transform());
    auto& place = strip.AddComponent<engine::RectTransform>();
    place.anchorMin = {0, 0};
    place.anchorMax = {1, 0};
    // The pivot on the lower edge makes the strip grow upwards from the bottom of the screen by
    // BANNER_HEIGHT.
    place.pivot = {0.5f, 0};
    place.sizeDelta = {0, BANNER_HEIGHT};
    auto& back = strip.AddComponent<Gradient>();
    back.top = BANNER_TOP;
    back.bottom = BANNER_BOTTOM;

    GameObject& rim = root.world().CreateObject("Rim", &strip.transform());
    auto& rimPlace = rim.AddComponent<engine::RectTransform>();
    rimPlace.anchorMin = {0, 1};
    rimPlace.anchorMax = {1, 1};
    // Hung from the strip's top edge, the rim lies inside the strip and adds nothing to its
    // height.
    rimPlace.pivot = {0.5f, 1};
    rimPlace.sizeDelta = {0, 4};
    Fill(rim, art::palette::GOLD);

    // The -2 centres the icon in the 96 units that the 4-unit rim leaves free.
    GameObject& iconObject = Rect(strip, "Icon", {0, 0.5f}, {44, -2}, {96, 84});
    icon = iconObject.AddComponent<HouseAdIcon>();
    GameObject& name = Rect(strip, "Name", {0, 0.5f}, {156, 18}, {380, 46});
    Label(name, "STAIRHOP", 38, WHITE, true, engine::TextAnchor::MiddleLeft);
    GameObject& line = Rect(strip, "Line", {0, 0.5f}, {156, -22}, {380, 34});
    Label(line, "Climb higher, beat your best!", 26, art::palette::GOLD_LIGHT, false,
          engine::TextAnchor::MiddleLeft);
    GameObject& play = Rect(strip, "Play", {1, 0.5f}, {-24, 0}, {136, 58});
    Fill(play, art::palette::GOLD);
    Label(play, "PLAY", 32, INK, true);
    GameObject& badge = Rect(strip, "AdBadge", {0, 1}, {6, -10}, {36, 22});
    Fill(badge, art::palette::GOLD);
    Label(badge, "Ad", 16, INK, true);
}

}  // namespace game
