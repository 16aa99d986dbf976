/*
 * Builds the gameplay canvas in code: small helpers make an object with a rect transform and add a
 * picture, a label or a button to it. BuildGameplayScreens creates the canvas with its UIManager,
 * then a short-lived Screens builder adds the screens one after another and stores in the
 * manager's fields the pieces that change later. Clicks travel the other way, from a button's
 * listeners to the manager's handlers. PrepareScreenArt stands apart: it needs no World and only
 * calls the sprite functions ahead of time, so its arguments have to match those the builders use.
 */
#include "scenes/GameplayScreens.h"

#include <functional>
#include <span>
#include <string>

#include "common/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/art/UiSprites.h"
#include "ui/RewardedCoinsController.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::World;
using glm::vec2;
namespace palette = art::palette;

// Anchor points as fractions of the parent, x from left to right and y from bottom to top. Offsets
// from a TOP anchor are therefore negative to go down the screen, and those from BOTTOM positive
// to go up.
constexpr vec2 TOP{0.5f, 1.0f};
constexpr vec2 TOP_LEFT{0.0f, 1.0f};
constexpr vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr vec2 CENTRE{0.5f, 0.5f};
constexpr vec2 BOTTOM{0.5f, 0.0f};
// The button bar near the bottom of the start and game-over screen, clear of the ad banner
// strip; a hidden group waits a screen's width to the side.
constexpr float BAR_Y = 200.0f;
// Equal to the canvas's reference width. A bar 600 wide moved by 720 has its nearer edge 420 units
// from the centre, past the screen edge at 360.
constexpr float BAR_SLIDE = 720.0f;
constexpr float SLIDE_TIME = 0.35f;
constexpr float ROUND_BUTTON = 108.0f;
// Buttons show a darker lip along their lower edge; their marks sit centred on the face above it.
constexpr float BUTTON_LIP = 8.0f;
// Half the lip, 4 units up, is the middle of the face that remains above it.
constexpr float LIFT = BUTTON_LIP * 0.5f;
constexpr float RESTART_DELAY = 0.3f;
// The screenshot's place before a picture gives it its shape, and its frame's rounded corners.
constexpr vec2 SHOT_SIZE{216.0f, 384.0f};
constexpr float FRAME_MARGIN = 8.0f;
constexpr float FRAME_RADIUS = 22.0f;
// The play button sits below the character, which stands a third of the screen's height above
// its bottom edge whatever the window's shape, and above the button bar.
constexpr vec2 PLAY_ANCHOR{0.5f, 0.265f};
// Shared by the button and by PrepareScreenArt, so that both ask for the same sprite.
constexpr vec2 PLAY_SIZE{320.0f, 120.0f};
// The title's plate: solid, so nothing of the scene shows in or between the letters.
constexpr vec2 TITLE_SIZE{560.0f, 320.0f};
// The title's own lip, deeper than a button's; the sprite made ahead in PrepareScreenArt uses it
// as well.
constexpr float TITLE_LIP = 12.0f;
constexpr Color TITLE_PLATE = Color::FromHex(0x2D4378FF);
// Dark pills behind white or gold texts over the scene.
constexpr Color PILL = Color{0.08f, 0.1f, 0.18f, 0.55f};
// A slate grey, dark enough for white letters on it and for it on a white card: the waiting
// daily reward, and a card's hint.
constexpr Color SLATE = Color::FromHex(0x5B6473FF);
// The coin pop-up's card hides the game-over screen's buttons and their captions.
constexpr vec2 REWARD_CARD{600.0f, 760.0f};

constexpr Color WHITE = palette::UI_CARD;
constexpr Color INK = palette::UI_INK;

// A box whose centre sits `centre` away from its anchor point in the parent.
GameObject& Box(World& world, const std::string& name, GameObject& parent, vec2 anchor, vec2 centre,
                vec2 size) {
    // Both anchors are one point and the pivot is the middle, so the position is the centre's
    // offset and the size stays as given whatever the parent's size.
    GameObject& object = world.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = CENTRE;
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return object;
}

// A group covering its whole parent. Children of a filled group can use TOP, BOTTOM and the other
// anchors as if they hung from the canvas itself, and one SetActive on the group switches them
// together.
GameObject& Fill(World& world, const std::string& name, GameObject& parent) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Stretch();
    return object;
}

// A null sprite is allowed and is used for areas of plain colour such as the shade behind a card.
// The returned image lets the caller go on to set a fill, slicing or the raycast flag.
engine::Image& Picture(GameObject& object, art::SpritePtr sprite, Color color) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Text& Label(GameObject& object, std::string text, float size, Color color, bool bold = true,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    // Room for 16 characters from the start, so that short texts such as a growing score can be
    // rewritten without a new allocation.
    label.text.reserve(16);
    return label;
}

// Lives only for one BuildGameplayScreens call. The click listeners outlast it, so they must
// capture a Ref to the manager and never `this` or a reference to a member.
class Screens {
public:
    Screens(World& world, UIManager& ui) : world(world), ui(ui) {}

    // A click of any button of the screens also clicks audibly.
    engine::Button& Clickable(GameObject& object, void (UIManager::*handler)()) {
        auto& button = object.AddComponent<engine::Button>();
        engine::Ref<UIManager> target(ui);
        // The Ref is tested at the moment of the click, so a click that finds no manager does
        // nothing.
        button.AddListener([target] {
            if (target) {
                target->PlayButtonSound();
            }
        });
        // A null handler leaves a button that only sounds. The restart button uses this, because
        // its handler takes a delay and does not fit the plain member pointer; the caller then
        // adds a listener of its own.
        if (handler) {
            button.AddListener([target, handler] {
                if (UIManager* manager = target.Get()) {
                    (manager->*handler)();
                }
            });
        }
        return button;
    }

    // A pill button with a caption and an optional icon at its left.
    GameObject& PillButton(const std::string& name, GameObject& parent, vec2 anchor, vec2 centre,
                           vec2 size, Color color, const std::string& caption, art::SpritePtr icon,
                           void (UIManager::*handler)()) {
        // The sprite is made at the button's own size, with half the height as corner radius so
        // that the ends are half circles: 320 by 120 gives 60. Other sizes give other sprites, so
        // a resized button needs its entry in PrepareScreenArt changed too.
        const auto sprite = art::ButtonSprite(static_cast<int>(size.x), static_cast<int>(size.y),
                                              size.y * 0.5f, BUTTON_LIP);
        GameObject& object = Box(world, name, parent, anchor, centre, size);
        Picture(object, sprite, color);
        Clickable(object, handler);
        const float iconSize = size.y * 0.56f;
        float textShift = 0.0f;
        // The icon pushes the caption right so that the pair looks centred. For a height of 120
        // the icon is 67.2 wide with its centre 66 + 13.44 = 79.44 from the left end, and the
        // caption moves by 30.24. Without an icon the shift stays 0.
        if (icon) {
            textShift = iconSize * 0.45f;
            GameObject& mark = Box(world, "Icon", object, {0.0f, 0.5f},
                                   {size.y * 0.55f + iconSize * 0.2f, LIFT}, vec2(iconSize));
            Picture(mark, std::move(icon), WHITE);
        }
        // Made even for an empty caption: the daily reward button looks this child up by name and
        // writes its text later.
        GameObject& text = Box(world, "Caption", object, CENTRE, {textShift, LIFT}, size);
        Label(text, caption, size.y * 0.4f, WHITE);
        return object;
    }

    // A coin count on a pill at the top right of `parent`: a coin at its left, the count (named
    // `countName`) right-aligned after it.
    engine::Text& CoinPill(const std::string& name, GameObject& parent, float top, Color color,
                           const std::string& countName) {
        // `top` is the height of the pill's centre below the parent's top edge, so it is negative.
        // The right end lies 116 - 98 = 18 units inside the screen's edge.
        GameObject& pill = Box(world, name, parent, TOP_RIGHT, {-116.0f, top}, {196.0f, 68.0f});
        Picture(pill, art::RoundedRectSprite(196, 68, 34.0f), color);
        GameObject& coin = Box(world, "Coin", pill, {0.0f, 0.5f}, {36.0f, 0.0f}, vec2(52.0f));
        Picture(coin, art::CircleSprite(52), palette::GOLD_DEEP);
        GameObject& face = Box(world, "Face", coin, CENTRE, {0.0f, 0.0f}, vec2(40.0f));
        Picture(face, art::CircleSprite(40), palette::GOLD);
        GameObject& count =
            Box(world, countName, pill, {1.0f, 0.5f}, {-76.0f, 0.0f}, {120.0f, 60.0f});
        // The text box ends 16 units before the pill's right end and the text is right-aligned, so
        // a longer count grows left towards the coin.
        return Label(count, "0", 42.0f, WHITE, true, engine::TextAnchor::MiddleRight);
    }

    // A round button showing an icon (or a glyph of the font).
    GameObject& RoundButton(const std::string& name, GameObject& parent, vec2 anchor, vec2 centre,
                            float diameter, Color color, art::SpritePtr icon,
                            void (UIManager::*handler)(), const char* glyph = nullptr) {
        GameObject& object = Box(world, name, parent, anchor, centre, vec2(diameter));
        Picture(object, art::CircleSprite(static_cast<int>(diameter), BUTTON_LIP), color);
        Clickable(object, handler);
        // Icon and glyph are independent; the callers pass one of them and leave the other null.
        // Both scale with the diameter.
        if (icon) {
            GameObject& mark =
                Box(world, "Icon", object, CENTRE, {0.0f, LIFT}, vec2(diameter * 0.56f));
            Picture(mark, std::move(icon), WHITE);
        }
        if (glyph) {
            // A glyph sits 2 units higher than an icon would, and is drawn in the regular weight.
            GameObject& mark =
                Box(world, "Glyph", object, CENTRE, {0.0f, LIFT + 2.0f}, vec2(diameter));
            Label(mark, glyph, diameter * 0.52f, WHITE, false);
        }
        return object;
    }

    // The display during a run: pictures and texts only, with no button in it. Each part the
    // manager updates is stored in its field as it is made.
    void BuildHud(GameObject& canvas) {
        GameObject& hud = Fill(world, "gameplayUI", canvas);
        ui.gameplayUI = hud;

        // Lives at the top left: an empty heart with its full picture as first child.
        engine::Ref<GameObject>* hearts[] = {&ui.heart_0, &ui.heart_1, &ui.heart_2};
        // The array ties the loop's index to the manager's three separate fields, heart_0 being
        // the leftmost. The centres fall at 64, 138 and 212 from the left edge, which leaves 10
        // units between hearts 64 wide.
        for (int i = 0; i < 3; ++i) {
            const vec2 at{64.0f + 74.0f * static_cast<float>(i), -70.0f};
            GameObject& heart =
                Box(world, "heart_" + std::to_string(i), hud, TOP_LEFT, at, vec2(64.0f));
            GameObject& full = Box(world, "Full", heart, CENTRE, {0.0f, 0.0f}, vec2(64.0f));
            Picture(heart, art::HeartSprite(64), Color{0.1f, 0.12f, 0.2f, 0.35f});
            Picture(full, art::HeartSprite(64), palette::HEART);
            // The shine hangs from the full picture and not from the empty heart, so that it
            // disappears with it when a life is lost.
            GameObject& shine = Box(world, "Shine", full, CENTRE, {-12.0f, 10.0f}, vec2(14.0f));
            Picture(shine, art::CircleSprite(14), Color{1, 1, 1, 0.55f});
            *hearts[i] = heart;
        }

        // Coins at the top right.
        ui.coinsTxt =
            CoinPill("CoinsPanel", hud, -70.0f, Color{0.08f, 0.1f, 0.18f, 0.35f}, "coinsTxt");

        // The score, large, under the top edge.
        GameObject& score = Box(world, "scoreTxt", hud, TOP, {0.0f, -170.0f}, {600.0f, 150.0f});
        ui.scoreTxt = Label(score, "0", 132.0f, INK);

        // Magnet time: a track with its fill on top, and the magnet at its left end.
        GameObject& magnet =
            Box(world, "magnetTimeImg", hud, TOP, {20.0f, -282.0f}, {280.0f, 26.0f});
        Picture(magnet, art::RoundedRectSprite(280, 26, 13.0f), Color{0.08f, 0.1f, 0.18f, 0.4f});
        // A second image on the same object, of the same shape as the track. Only this one gets a
        // fill method and goes to the manager, so the track keeps its full length while the fill
        // shrinks.
        auto& fill = Picture(magnet, art::RoundedRectSprite(280, 26, 13.0f), palette::MAGNET);
        fill.fillMethod = engine::FillMethod::Horizontal;
        ui.magnetTimeImg = fill;
        GameObject& icon = Box(world, "Icon", magnet, {0.0f, 0.5f}, {-34.0f, 0.0f}, vec2(52.0f));
        Picture(icon, art::MagnetSprite(52), palette::MAGNET);
        // Track, fill and icon belong to one object, so this hides them together. The fill's field
        // is set already, and showing the bar later means activating this object.
        magnet.SetActive(false);
    }

    // One panel serves both the start screen and the game-over screen. The pieces of both are made
    // here and none is switched off, though some share a place: the title reaches from 110 to 430
    // below the top edge, and the best score from 232 to 292. Which of them show is left to the
    // manager, through the fields set here.
    void BuildStartAndGameOver(GameObject& canvas) {
        GameObject& panel = Fill(world, "gameOverUI", canvas);
        ui.gameOverUI = panel;

        // The title on its plate; the plate's lip lies along its lower edge.
        GameObject& title = Box(world, "gameNameTxt", panel, TOP, {0.0f, -270.0f}, TITLE_SIZE);
        Picture(title,
                art::ButtonSprite(static_cast<int>(TITLE_SIZE.x), static_cast<int>(TITLE_SIZE.y),
                                  48.0f, TITLE_LIP),
                TITLE_PLATE);
        // The label is on the plate's own object, so title, plate and the hint below it are
        // switched as one.
        ui.gameNameTxt = Label(title, "STAIR\nHOP", 140.0f, WHITE);
        // Placed from the title's centre: the plate ends 160 below it and the hint begins at 180,
        // leaving a gap of 20.
        GameObject& hint = Box(world, "Hint", title, CENTRE, {0.0f, -210.0f}, {620.0f, 60.0f});
        Picture(hint, art::RoundedRectSprite(620, 60, 30.0f), PILL);
        Label(hint, "Drag to steer, hop as high as you can", 32.0f, WHITE, false);

        BuildRunSummary(panel);
        // Kept outside the run summary, so that it can be shown without it. Its top, 232 below the
        // edge, lies just under the run score's box, which ends at 230.
        GameObject& best = Box(world, "bestScoreTxt", panel, TOP, {0.0f, -262.0f}, {340.0f, 60.0f});
        Picture(best, art::RoundedRectSprite(340, 60, 30.0f), PILL);
        ui.bestScoreTxt = Label(best, "BEST: 0", 38.0f, palette::GOLD_LIGHT);

        // The picture of the moment the run was lost, in a white frame drawn over its edge. The
        // game-over screen sizes it to the picture's shape; the frame, sliced, follows it.
        GameObject& shot = Box(world, "shareImage", panel, TOP, {0.0f, -512.0f}, SHOT_SIZE);
        auto& picture = shot.AddComponent<engine::RawImage>();
        ui.shareImage = picture;
        GameObject& frame = world.CreateObject("Frame", &shot.transform());
        // A negative margin makes the frame larger than the picture, by 8 units on each side, and
        // stretching keeps that margin when the picture is resized.
        frame.AddComponent<engine::RectTransform>().Stretch(-FRAME_MARGIN);
        // The size the frame sprite is drawn for: 216 + 16 by 384 + 16, that is 232 by 400.
        const vec2 frameSize = SHOT_SIZE + vec2(2.0f * FRAME_MARGIN);
        auto& frameImage =
            Picture(frame,
                    art::RoundedRectSprite(static_cast<int>(frameSize.x),
                                           static_cast<int>(frameSize.y), FRAME_RADIUS, 12.0f),
                    WHITE);
        // The border kept unstretched must contain the whole rounded corner, or the corners would
        // distort as the picture changes shape. 22 + 2 gives 24 units.
        frameImage.sliceBorder = FRAME_RADIUS + 2.0f;
        frameImage.sliceSpriteSize = frameSize;

        // The anchor is a share of the height, so on the 1280-unit reference the button reaches
        // from about 279 to 399 above the bottom edge. The coin buttons take up 300 to 400, so
        // showing both at once would make them overlap.
        ui.playBtn = PillButton("playBtn", panel, PLAY_ANCHOR, {0.0f, 0.0f}, PLAY_SIZE,
                                palette::UI_GO, "PLAY", art::PlaySprite(64), &UIManager::PlayBtn);

        // Restart and share, then the two coin buttons.
        const float row1 = 490.0f;
        // Heights of the row centres above the bottom edge. The upper row covers 430 to 550, this
        // one 300 to 400, and the round buttons of the bar below end at 254.
        const float row2 = 350.0f;
        GameObject& restart =
            PillButton("restartBtn", panel, BOTTOM, {-70.0f, row1}, {380.0f, 120.0f},
                       palette::UI_GO, "RESTART", art::RestartSprite(80), nullptr);
        // PillButton was given no handler, so this listener passes the delay. The click sound
        // still comes from the listener added in Clickable.
        restart.GetComponent<engine::Button>()->AddListener([target = engine::Ref<UIManager>(ui)] {
            if (target) {
                target->RestartBtn(RESTART_DELAY);
            }
        });
        ui.restartBtn = restart;
        ui.shareBtn =
            RoundButton("shareBtn", panel, BOTTOM, {205.0f, row1}, 120.0f, palette::UI_BLUE,
                        art::ShareSprite(70), &UIManager::NativeShareBtn);

        // Empty caption and no icon: the coin is built by hand below, and the text changes at run
        // time.
        GameObject& daily =
            PillButton("dailyRewardBtn", panel, BOTTOM, {-165.0f, row2}, {310.0f, 100.0f},
                       palette::MYSTERY, "", nullptr, &UIManager::DailyRewardBtn);
        GameObject& gift = Box(world, "Coin", daily, {0.0f, 0.5f}, {52.0f, 0.0f}, vec2(56.0f));
        Picture(gift, art::CircleSprite(56), palette::GOLD_DEEP);
        GameObject& giftFace = Box(world, "Face", gift, CENTRE, {0.0f, 0.0f}, vec2(44.0f));
        Picture(giftFace, art::CircleSprite(44), palette::GOLD);
        // Depends on the child name that PillButton gives; the result is used at once, so the two
        // names must be changed together.
        GameObject& dailyCaption = daily.transform().Find("Caption")->gameObject();
        // With no icon PillButton left the caption in the middle. 28 units to the right balance it
        // against the coin, which covers 24 to 80 from the left end.
        dailyCaption.GetComponent<engine::RectTransform>()->anchoredPosition = {28.0f, LIFT};
        ui.dailyRewardText = *dailyCaption.GetComponent<engine::Text>();
        ui.dailyRewardText->text = "Grap";
        // The button's state gives its colour: purple when the gift is there, a solid slate while
        // it waits, so the time left reads as not yet and nothing shows through it.
        auto& dailyButton = *daily.GetComponent<engine::Button>();
        ui.dailyRewardBtn = dailyButton;
        // White replaces the purple that PillButton put on the image, so that the state colours
        // set below show unmixed.
        daily.GetComponent<engine::Image>()->color = Color{1, 1, 1, 1};
        dailyButton.normalColor = palette::MYSTERY;
        dailyButton.pressedColor = palette::MYSTERY_DEEP;
        dailyButton.disabledColor = SLATE;

        ui.freeCoinsBtn =
            PillButton("freeCoinsBtn", panel, BOTTOM, {165.0f, row2}, {310.0f, 100.0f},
                       palette::GOLD_DEEP, "FREE", art::VideoSprite(64), &UIManager::FreeCoinsBtn);

        // The bar hangs from this panel, so it is hidden and shown with it.
        BuildButtonBar(panel);
    }

    // The run just lost: a mark for a new best, its score, large, and the coin balance.
    void BuildRunSummary(GameObject& panel) {
        // A group of its own, so that the manager can switch the mark, the score and the balance
        // with one object, apart from the best score and the buttons.
        GameObject& summary = Fill(world, "runSummary", panel);
        ui.runSummary = summary;
        GameObject& mark = Box(world, "newBestMark", summary, TOP, {0.0f, -62.0f}, {250.0f, 56.0f});
        Picture(mark, art::RoundedRectSprite(250, 56, 28.0f), palette::HEART);
        Label(mark, "NEW BEST!", 34.0f, WHITE);
        ui.newBestMark = mark;
        GameObject& score =
            Box(world, "runScoreTxt", summary, TOP, {0.0f, -165.0f}, {440.0f, 130.0f});
        ui.runScoreTxt = Label(score, "0", 124.0f, INK);

        // At the same height as the new-best mark. On the 720-unit width the mark ends 125 right
        // of the centre and the pill begins at 360 - 214 = 146, so they stay clear of each other.
        ui.balanceTxt = CoinPill("BalancePanel", summary, -62.0f, PILL, "balanceTxt");
    }

    void BuildButtonBar(GameObject& panel) {
        // Services: settings, rate, share and characters.
        GameObject& services =
            Box(world, "ServicesButtons", panel, BOTTOM, {0.0f, BAR_Y}, {600.0f, 130.0f});
        // The state names come from the manager's own fields, so the names it plays and the names
        // registered here cannot drift apart. The negative distance sends this group out to the
        // left, while settings leaves to the right.
        ui.servicesAnim =
            SlidingGroup(services, ui.servicesBtns_Show, ui.servicesBtns_Hide, -BAR_SLIDE);
        // Distance between button centres. Four buttons fall at -210, -70, 70 and 210, with 32
        // units between circles 108 wide.
        const float step = 140.0f;
        RoundButton("settingBtn", services, CENTRE, {-1.5f * step, 0.0f}, ROUND_BUTTON,
                    palette::UI_MUTED, art::GearSprite(70), &UIManager::SettingBtn);
        RoundButton("rateAppBtn", services, CENTRE, {-0.5f * step, 0.0f}, ROUND_BUTTON,
                    palette::GOLD_DEEP, nullptr, &UIManager::RateAppBtn, "\u2605");
        RoundButton("facebookShareBtn", services, CENTRE, {0.5f * step, 0.0f}, ROUND_BUTTON,
                    palette::UI_BLUE, nullptr, &UIManager::FacebookShareBtn, "f");
        RoundButton("characterBtn", services, CENTRE, {1.5f * step, 0.0f}, ROUND_BUTTON,
                    palette::HEART, art::PersonSprite(70), &UIManager::CharacterBtn);

        // Settings: back, sound and music, each switch an on/off pair in one place.
        GameObject& settings =
            Box(world, "SettingButtons", panel, BOTTOM, {BAR_SLIDE, BAR_Y}, {600.0f, 130.0f});
        // Starts where its hide state ends, 720 to the right and fully transparent, so that the
        // first show begins without a jump.
        settings.GetComponent<engine::RectTransform>()->alpha = 0.0f;
        ui.settingAnim =
            SlidingGroup(settings, ui.settingBtns_Show, ui.settingBtns_Hide, BAR_SLIDE);
        RoundButton("backBtn", settings, CENTRE, {-step, 0.0f}, ROUND_BUTTON, palette::UI_MUTED,
                    nullptr, &UIManager::BackBtn, "\u2190");
        // The on and off buttons lie exactly over each other and call the same toggle. Both are
        // left active here, so the manager has to show the one that fits the current setting; the
        // music pair works alike.
        ui.soundOnBtn =
            RoundButton("soundOnBtn", settings, CENTRE, {0.0f, 0.0f}, ROUND_BUTTON, palette::UI_GO,
                        art::SpeakerSprite(70, true), &UIManager::ToggleSound);
        ui.soundOffBtn =
            RoundButton("soundOffBtn", settings, CENTRE, {0.0f, 0.0f}, ROUND_BUTTON,
                        palette::UI_MUTED, art::SpeakerSprite(70, false), &UIManager::ToggleSound);
        ui.musicOnBtn = RoundButton("musicOnBtn", settings, CENTRE, {step, 0.0f}, ROUND_BUTTON,
                                    palette::UI_GO, nullptr, &UIManager::ToggleMusic, "\u266A");
        ui.musicOffBtn = RoundButton("musicOffBtn", settings, CENTRE, {step, 0.0f}, ROUND_BUTTON,
                                     palette::UI_MUTED, nullptr, &UIManager::ToggleMusic, "\u266A");
        // Takes its parent from the field just assigned, so it must come after the off button is
        // made. As a child it shows only with that button, whose note is otherwise the same as the
        // on button's.
        GameObject& slash =
            Box(world, "Slash", *ui.musicOffBtn, CENTRE, {0.0f, 0.0f}, {76.0f, 9.0f});
        Picture(slash, art::RoundedRectSprite(76, 9, 4.5f), WHITE);
        slash.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    }

    // Asks for a second chance after a fall, over whatever the canvas shows. The ring is the
    // countdown, with the revive button inside it.
    void BuildReviveOffer(GameObject& canvas) {
        GameObject& offer = Fill(world, "reviveUI", canvas);
        ui.reviveUI = offer;
        // No sprite, just a shade over the full screen. As a raycast target it takes the presses
        // that would otherwise reach the buttons beneath.
        Picture(offer, nullptr, palette::UI_SHADE).raycastTarget = true;
        GameObject& card = Box(world, "Card", offer, CENTRE, {0.0f, 40.0f}, {560.0f, 600.0f});
        Picture(card, art::RoundedRectSprite(560, 600, 44.0f), WHITE);
        GameObject& title = Box(world, "Title", card, TOP, {0.0f, -70.0f}, {520.0f, 80.0f});
        Label(title, "SECOND CHANCE", 50.0f, INK);
        GameObject& hint = Box(world, "Hint", card, BOTTOM, {0.0f, 62.0f}, {520.0f, 50.0f});
        Label(hint, "Watch a video and hop on", 30.0f, SLATE, false);

        // A faint ring of the same size and place as the countdown ring made after it, so the full
        // circle stays visible as the coloured one runs out.
        GameObject& track = Box(world, "Track", card, CENTRE, {0.0f, -10.0f}, vec2(300.0f));
        Picture(track, art::RingSprite(300, 22.0f), Color{0.1f, 0.12f, 0.2f, 0.12f});
        GameObject& cover =
            Box(world, "reviveCoverImg", card, CENTRE, {0.0f, -10.0f}, vec2(300.0f));
        auto& countDown = Picture(cover, art::RingSprite(300, 22.0f), palette::UI_GO);
        countDown.fillMethod = engine::FillMethod::Radial360;
        countDown.radialOrigin = engine::RadialOrigin::Top;
        ui.reviveCoverImg = countDown;
        // 220 wide inside a ring of 300, which leaves 40 units all round. The manager needs no
        // field for it: the click handler is the only link.
        GameObject& revive =
            RoundButton("reviveBtn", card, CENTRE, {0.0f, -10.0f}, 220.0f, palette::UI_GO,
                        art::VideoSprite(120), &UIManager::ReviveBtn);
        (void)revive;

        // A child of the shade, not of the card, because it stands below it: the card ends 260
        // under the centre and this box begins at 320.
        GameObject& skip = Box(world, "skipBtn", offer, CENTRE, {0.0f, -360.0f}, {320.0f, 80.0f});
        Label(skip, "No thanks", 40.0f, Color{1, 1, 1, 0.92f}, false);
        Picture(skip, nullptr, Color{0, 0, 0, 0});
        Clickable(skip, &UIManager::SkipBtn);
        // Inactive until the manager shows it; switched off last, when its parts and the manager's
        // fields are in place.
        offer.SetActive(false);
    }

    void BuildCoinPopup(GameObject& canvas) {
        GameObject& popup = Fill(world, "RewardedCoins", canvas);
        Picture(popup, nullptr, palette::UI_SHADE).raycastTarget = true;
        // The controller sits on the pop-up's root, so it is switched with it. The moving rays and
        // the count are handed to it here, and the manager gets only the controller.
        auto& control = popup.AddComponent<RewardedCoinsController>();
        GameObject& card = Box(world, "Card", popup, CENTRE, {0.0f, 20.0f}, REWARD_CARD);
        Picture(card,
                art::RoundedRectSprite(static_cast<int>(REWARD_CARD.x),
                                       static_cast<int>(REWARD_CARD.y), 44.0f),
                WHITE);
        // Made before the coin, which shares its centre and has to lie over it.
        GameObject& burst = Box(world, "Sunbrust", card, CENTRE, {0.0f, 40.0f}, vec2(560.0f));
        Picture(burst, art::SunburstSprite(560, 18), Color{1.0f, 0.78f, 0.3f, 0.45f});
        control.sunbrust = burst;
        GameObject& title = Box(world, "Title", card, TOP, {0.0f, -70.0f}, {560.0f, 90.0f});
        Label(title, "REWARD", 64.0f, INK);
        GameObject& coin = Box(world, "Coin", card, CENTRE, {0.0f, 40.0f}, vec2(230.0f));
        Picture(coin, art::CircleSprite(230), palette::GOLD_DEEP);
        GameObject& face = Box(world, "Face", coin, CENTRE, {0.0f, 0.0f}, vec2(186.0f));
        Picture(face, art::CircleSprite(186), palette::GOLD);
        GameObject& shine = Box(world, "Shine", face, CENTRE, {-40.0f, 40.0f}, vec2(40.0f));
        Picture(shine, art::CircleSprite(40), Color{1, 1, 1, 0.5f});
        GameObject& count = Box(world, "coinTxt", card, CENTRE, {0.0f, -200.0f}, {560.0f, 120.0f});
        control.coinTxt = Label(count, "0", 100.0f, palette::GOLD_DEEP);
        ui.rewardedCoinsControl = control;
        popup.SetActive(false);
    }

private:
    // Gives a group a show state and a hide state that mirror each other. With `away` at -720,
    // hide goes from (0, 200) to (-720, 200) while alpha falls from 1 to 0, and show runs the same
    // way back. Positions are absolute, so the group's box must be anchored at BOTTOM with BAR_Y
    // as its height. No state is started here.
    engine::Animator& SlidingGroup(GameObject& group, const std::string& show,
                                   const std::string& hide, float away) {
        auto& animator = group.AddComponent<engine::Animator>();
        animator.states.push_back({.name = show,
                                   .duration = SLIDE_TIME,
                                   .slide = true,
                                   .fromPosition = {away, BAR_Y},
                                   .toPosition = {0.0f, BAR_Y},
                                   .fade = true,
                                   .fromAlpha = 0.0f,
                                   .toAlpha = 1.0f});
        // The same path and time as the show state with the ends swapped; a change to one belongs
        // in the other too, or the group would jump between them.
        animator.states.push_back({.name = hide,
                                   .duration = SLIDE_TIME,
                                   .slide = true,
                                   .fromPosition = {0.0f, BAR_Y},
                                   .toPosition = {away, BAR_Y},
                                   .fade = true,
                                   .fromAlpha = 1.0f,
                                   .toAlpha = 0.0f});
        return animator;
    }

    // Plain references: both must outlive the builder, which holds while BuildGameplayScreens
    // runs.
    World& world;
    UIManager& ui;
};

}  // namespace

// Calls each sprite function with the very arguments the builders pass and drops the result,
// relying on those functions to keep what they made. An entry that differs in size or radius only
// makes a sprite nobody asks for. It touches neither World nor UIManager, so it can run before
// either exists. Sprites both groups use, such as the round button's face, are listed only in the
// first.
void PrepareScreenArt(ScreenArt which) {
    using namespace art;
    using Maker = SpritePtr (*)();
    // What the first screen shows: the start screen, or the in-game display when a run starts
    // at once.
    static constexpr Maker FIRST[] = {
        [] { return RoundedRectSprite(620, 60, 30.0f); },
        [] {
            return ButtonSprite(static_cast<int>(TITLE_SIZE.x), static_cast<int>(TITLE_SIZE.y),
                                48.0f, TITLE_LIP);
        },
        [] {
            // Repeats PillButton's formula for the play button: 320 by 120 with a radius of 60.
            return ButtonSprite(static_cast<int>(PLAY_SIZE.x), static_cast<int>(PLAY_SIZE.y),
                                PLAY_SIZE.y * 0.5f, BUTTON_LIP);
        },
        [] { return PlaySprite(64); },
        [] { return CircleSprite(static_cast<int>(ROUND_BUTTON), BUTTON_LIP); },
        [] { return GearSprite(70); },
        [] { return PersonSprite(70); },
        [] { return HeartSprite(64); },
        [] { return CircleSprite(14); },
        [] { return RoundedRectSprite(196, 68, 34.0f); },
        [] { return CircleSprite(52); },
        [] { return CircleSprite(40); },
        [] { return RoundedRectSprite(280, 26, 13.0f); },
        [] { return MagnetSprite(52); },
    };
    // The settings bar, the game-over screen, the revive offer and the coin pop-up.
    static constexpr Maker LATER[] = {
        [] { return SpeakerSprite(70, true); },
        [] { return SpeakerSprite(70, false); },
        [] { return RoundedRectSprite(76, 9, 4.5f); },
        [] { return RoundedRectSprite(250, 56, 28.0f); },
        [] { return RoundedRectSprite(340, 60, 30.0f); },
        [] {
            // The frame's size written out: 16 is twice FRAME_MARGIN and 22 is FRAME_RADIUS, so a
            // change to either constant must be made here as well.
            return RoundedRectSprite(static_cast<int>(SHOT_SIZE.x + 16.0f),
                                     static_cast<int>(SHOT_SIZE.y + 16.0f), 22.0f, 12.0f);
        },
        [] { return ButtonSprite(380, 120, 60.0f, BUTTON_LIP); },
        [] { return RestartSprite(80); },
        [] { return CircleSprite(120, BUTTON_LIP); },
        [] { return ShareSprite(70); },
        [] { return ButtonSprite(310, 100, 50.0f, BUTTON_LIP); },
        [] { return CircleSprite(56); },
        [] { return CircleSprite(44); },
        [] { return VideoSprite(64); },
        [] { return RoundedRectSprite(560, 600, 44.0f); },
        [] { return RingSprite(300, 22.0f); },
        [] { return CircleSprite(220, BUTTON_LIP); },
        [] { return VideoSprite(120); },
        [] {
            // Follows REWARD_CARD by itself, but the radius of 44 has to stay equal to the one in
            // BuildCoinPopup.
            return RoundedRectSprite(static_cast<int>(REWARD_CARD.x),
                                     static_cast<int>(REWARD_CARD.y), 44.0f);
        },
        [] { return CircleSprite(230); },
        [] { return CircleSprite(186); },
        [] { return SunburstSprite(560, 18); },
    };
    // The two tables differ in length and so in type; spans give the conditional one common type
    // to loop over.
    for (Maker make : which == ScreenArt::FirstScreen ? std::span<const Maker>(FIRST)
                                                      : std::span<const Maker>(LATER)) {
        (void)make();
    }
}

// The manager is added before the builder, which needs a reference to it. The order of the four
// calls matters: the revive offer and the coin pop-up come last because they have to cover the
// display and the panel made before them.
UIManager& BuildGameplayScreens(World& world) {
    GameObject& canvas = world.CreateObject("Screens");
    canvas.AddComponent<engine::Canvas>();
    auto& ui = canvas.AddComponent<UIManager>();
    Screens screens(world, ui);
    screens.BuildHud(canvas);
    screens.BuildStartAndGameOver(canvas);
    screens.BuildReviveOffer(canvas);
    screens.BuildCoinPopup(canvas);
    // Copied on each build, so every load of the scene takes up the setting as it is then.
    ui.autostart = world.Service<Autostart>().on;
    return ui;
}

}  // namespace game
