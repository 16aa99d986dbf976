/*
 * Builds the character selection screen: services, camera and sun, the scroller, then the canvas
 * with its buttons and texts. The scroller and the widgets are tied both ways: BuildScreen writes
 * the widgets into the scroller's fields, and the button listeners call back into the scroller.
 * That is why the scroller is created before the canvas. The small helpers each add one kind of
 * widget and return the object or component that the caller still has to adjust or hand over. No
 * characters are created here.
 */
#include "scenes/CharacterScene.h"

#include <string>

#include "common/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Services.h"
#include "scenes/art/UiSprites.h"
#include "ui/CharacterNameLabel.h"
#include "ui/CharacterScroller.h"

namespace game {
// Named, so that these helpers never meet those of a source compiled in the same batch.
namespace character_scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::World;

// The row lies along x through the origin; the camera looks at it from in front (-z, where
// the characters' faces look) and a little above, so the plinths' tops show.
constexpr glm::vec3 CAMERA_POSITION{0.0f, 1.9f, -13.5f};
// Tilted 9 degrees down from a height of 1.9 and a distance of 13.5, the line of sight drops by
// about 2.1 and meets the row's plane near y = -0.24.
constexpr glm::vec3 CAMERA_ANGLES{9.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 50.0f;
constexpr glm::vec3 SUN_ANGLES{40.0f, -30.0f, 0.0f};

constexpr Color PANEL = Color{0.08f, 0.16f, 0.3f, 0.55f};
constexpr Color TEXT_LIGHT = Color::FromHex(0xFFFFFFFF);
constexpr Color TITLE = Color{1.0f, 1.0f, 1.0f, 0.8f};
constexpr Color UNLOCK_GREEN = Color::FromHex(0x3CC46BFF);
constexpr Color SELECT_ORANGE = Color::FromHex(0xFF9A3CFF);
constexpr Color BACK_BLUE = Color::FromHex(0x2F7FD8FF);

// Sizes in reference units (720 x 1280 canvas).
constexpr glm::vec2 BACK_SIZE{110.0f, 110.0f};
constexpr glm::vec2 BALANCE_SIZE{250.0f, 90.0f};
constexpr glm::vec2 ACTION_SIZE{400.0f, 130.0f};
constexpr glm::vec2 PRICE_SIZE{260.0f, 84.0f};
constexpr float COIN_ICON = 54.0f;
constexpr float CORNER = 28.0f;

// The anchor is a fraction of the parent, with y upwards: {0, 1} is its top left corner and {0.5,
// 0} the middle of its bottom edge. The position is an offset from there, so widgets at the top
// have a negative y.
GameObject& Widget(World& world, const std::string& name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    return object;
}

// Callers pass the same size they gave the widget, so that the rounded rectangle is made for the
// area it covers. Fractions of a unit are cut off for the sprite.
engine::Image& Panel(GameObject& object, glm::vec2 size, Color color, float corner = CORNER) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = art::RoundedRectSprite(int(size.x), int(size.y), corner);
    image.color = color;
    return image;
}

// Puts the text on a child of its own that stretches over the parent, so it follows the parent's
// size. The component is returned because some callers change it further, as the title does with
// its colour.
engine::Text& Label(World& world, GameObject& parent, const char* name, const char* text,
                    float fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = true;
    label.alignment = alignment;
    label.color = TEXT_LIGHT;
    return label;
}

// A gold coin: a disc with a lighter face.
void CoinIcon(World& world, GameObject& parent, glm::vec2 anchor, glm::vec2 position) {
    GameObject& coin = Widget(world, "Coin", parent, anchor, position, glm::vec2(COIN_ICON));
    auto& rim = coin.AddComponent<engine::Image>();
    rim.sprite = art::CircleSprite(int(COIN_ICON));
    rim.color = art::palette::GOLD_DEEP;
    // A child of the rim, anchored at its centre, so it stays in the middle wherever the coin is
    // placed. 0.74 of 54 is 39.96: the rectangle keeps that, the sprite is made at 39.
    GameObject& face =
        Widget(world, "Face", coin, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(COIN_ICON * 0.74f));
    auto& image = face.AddComponent<engine::Image>();
    image.sprite = art::CircleSprite(int(COIN_ICON * 0.74f));
    image.color = art::palette::GOLD;
}

engine::Button& ActionButton(World& world, GameObject& canvas, const char* name,
                             const char* caption, Color color) {
    // The unlock and select buttons are both built at this one place and cover each other unless
    // one is hidden, which is not done here.
    GameObject& object = Widget(world, name, canvas, {0.5f, 0.0f}, {0.0f, 120.0f}, ACTION_SIZE);
    Panel(object, ACTION_SIZE, color, 44.0f);
    auto& button = object.AddComponent<engine::Button>();
    Label(world, object, "Caption", caption, 58.0f);
    return button;
}

// A balance or price: a coin and a number on a dark panel.
engine::Text& CoinCount(World& world, GameObject& box, glm::vec2 size) {
    // A corner radius of half the height makes the ends half circles: 45 for the balance, 42 for
    // the price.
    Panel(box, size, PANEL, size.y / 2);
    CoinIcon(world, box, {0.0f, 0.5f}, {18.0f, 0.0f});
    GameObject& area = Widget(world, "Number", box, {0.0f, 0.5f}, {0.0f, 0.0f}, size);
    auto& rect = *area.GetComponent<engine::RectTransform>();
    // With the pivot at the middle of the left edge, the position below is where the number
    // starts. In the 250 wide balance it starts at 88 and is 144 wide, so it ends at 232 and
    // leaves 18 free on the right. This replaces the placement Widget gave.
    rect.pivot = {0.0f, 0.5f};
    rect.anchoredPosition = {COIN_ICON + 34.0f, 0.0f};
    rect.sizeDelta = {size.x - COIN_ICON - 52.0f, size.y};
    return Label(world, area, "Value", "0", 50.0f, engine::TextAnchor::MiddleLeft);
}

void BuildScreen(World& world, CharacterScroller& scroller) {
    GameObject& canvas = world.CreateObject("CharacterCanvas");
    canvas.AddComponent<engine::Canvas>();
    // The listeners capture this Ref and not the plain reference, and test it on each click, so a
    // click that comes after the scroller is gone does nothing.
    const engine::Ref<CharacterScroller> self(scroller);

    GameObject& back =
        Widget(world, "backButton", canvas, {0.0f, 1.0f}, {30.0f, -40.0f}, BACK_SIZE);
    // Makes the offset count from the button's own top left corner: it spans 30 to 140 from the
    // left edge and 40 to 150 below the top.
    back.GetComponent<engine::RectTransform>()->pivot = {0.0f, 1.0f};
    Panel(back, BACK_SIZE, BACK_BLUE, 30.0f);
    auto& backButton = back.AddComponent<engine::Button>();
    Label(world, back, "Arrow", "\xE2\x86\x90", 70.0f);
    backButton.AddListener([self] {
        if (self) {
            self->BackBtn();
        }
    });
    scroller.backButton = backButton;

    GameObject& balance =
        Widget(world, "TotalCoins", canvas, {1.0f, 1.0f}, {-30.0f, -50.0f}, BALANCE_SIZE);
    // The same for the top right corner: on the 720 wide canvas the box spans 440 to 690.
    balance.GetComponent<engine::RectTransform>()->pivot = {1.0f, 1.0f};
    engine::Text& coins = CoinCount(world, balance, BALANCE_SIZE);
    // The text sits on the object that Label named "Value"; renaming it tells it apart from the
    // number in the price box.
    coins.gameObject().name = "totalCoinsTxt";
    scroller.totalCoinsTxt = coins;

    GameObject& title = Widget(world, "Title", canvas, {0.5f, 1.0f}, {0.0f, -190.0f}, {680, 70});
    Label(world, title, "Text", "CHARACTERS", 52.0f).color = TITLE;
    GameObject& name =
        Widget(world, "CharacterName", canvas, {0.5f, 1.0f}, {0.0f, -275.0f}, {680, 100});
    engine::Text& nameText = Label(world, name, "Text", "", 78.0f);
    // Room for names of up to 32 bytes, so that putting in another one of that length needs no new
    // allocation.
    nameText.text.reserve(32);
    nameText.gameObject().AddComponent<CharacterNameLabel>().scroller = self;

    GameObject& price =
        Widget(world, "characterPriceUI", canvas, {0.5f, 0.0f}, {0.0f, 310.0f}, PRICE_SIZE);
    engine::Text& priceText = CoinCount(world, price, PRICE_SIZE);
    priceText.gameObject().name = "characterPriceTxt";
    // The scroller gets the whole box as well as the number in it, so it can hide the coin and
    // panel together with the price.
    scroller.characterPriceUI = price;
    scroller.characterPriceTxt = priceText;

    engine::Button& unlock = ActionButton(world, canvas, "unlockButton", "UNLOCK", UNLOCK_GREEN);
    unlock.AddListener([self] {
        if (self) {
            self->UnlockBtn();
        }
    });
    scroller.unlockButton = unlock;
    engine::Button& select = ActionButton(world, canvas, "selectButon", "SELECT", SELECT_ORANGE);
    select.AddListener([self] {
        if (self) {
            self->SelectBtn();
        }
    });
    // Object name and field share the spelling "selectButon"; a search for either has to use it as
    // it stands.
    scroller.selectButon = select;
}

void BuildView(World& world) {
    GameObject& object = world.CreateObject("MainCamera");
    object.tag = "MainCamera";
    object.transform().SetPosition(CAMERA_POSITION);
    object.transform().SetEulerAngles(CAMERA_ANGLES);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera.skyTop = art::palette::SKY;
    camera.skyBottom = art::palette::HAZE;

    GameObject& sun = world.CreateObject("Sun", &object.transform());
    sun.transform().SetEulerAngles(SUN_ANGLES);
    sun.AddComponent<engine::Light>();
}

}  // namespace
}  // namespace character_scene

void BuildCharacterScene(engine::World& world) {
    // The services first: when the program starts here they are these; after "Gameplay" they
    // give way to the ones it placed.
    PlaceServices(world);
    character_scene::BuildView(world);
    // The scroller's button and text fields are not filled until BuildScreen has run, so nothing
    // may use them before that.
    auto& scroller = world.CreateObject("CharacterScroller").AddComponent<CharacterScroller>();
    character_scene::BuildScreen(world, scroller);
}

}  // namespace game
