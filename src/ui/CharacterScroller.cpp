#include "ui/CharacterScroller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"

namespace game {
// Named, so that these helpers never meet those of a source compiled in the same batch.
namespace carousel {
namespace {

constexpr int TARGET_FRAME_RATE = 60;
// Finger speed (pixels per second) over this is the row's speed before scrollingSpeed.
constexpr float FINGER_SPEED_DIVISOR = 10.0f;
// A turn back to the first orientation takes one second per 180 degrees.
constexpr float RESET_DEGREES_PER_SECOND = 180.0f;

// Acts only on a change, so it can be called every frame without activating the object again; null
// is ignored.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) {
        SetShown(&b->gameObject(), shown);
    }
}

// A number written into a label's own buffer: no allocation once it has held as many digits.
void ShowNumber(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* text = label.Get()) {
        // Room for the longest int, "-2147483648", which takes 11 characters and the closing zero.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        text->text.assign(digits);
    }
}

// Without a coin manager the balance counts as 0, so a character with a price above 0 cannot be
// unlocked.
int Balance() {
    const VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get();
    return coins ? coins->Coins() : 0;
}

// The search starts at the object itself and climbs, so the nearest canvas wins.
engine::Canvas* CanvasAbove(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace carousel

void CharacterScroller::Fields(engine::FieldVisitor& v) {
    v("minCharacterScale", minCharacterScale, engine::FieldRange{0.01, 100});
    v("maxCharacterScale", maxCharacterScale, engine::FieldRange{0.01, 100});
    // A spacing of 0 would stack every character on the centre and leave nothing to scroll.
    v("spaceBetweenCharacters", spaceBetweenCharacters, engine::FieldRange{0.01, 1000});
    v("movingAmount", movingAmount);
    v("thresholdX", thresholdX, engine::FieldRange{0, 10000});
    v("rotatingSpeed", rotatingSpeed);
    // The snap's speed is its distance over this time.
    v("snappingTime", snappingTime, engine::FieldRange{0.001, 60});
    v("scrollingSpeed", scrollingSpeed, engine::FieldRange{0, 1000});
    v("lockedColor", lockedColor);
    v("unlockColor", unlockColor);
}

void CharacterScroller::Start() {
    engine::Time::SetTargetFrameRate(carousel::TARGET_FRAME_RATE);
    LayOutCharacters();
}

void CharacterScroller::LayOutCharacters() {
    const CharacterManager* roster = CharacterManager::Instance.Get();
    // An empty roster has to leave here: the clamp below would get an upper bound of -1, under its
    // lower bound, which std::clamp does not allow.
    if (!roster || roster->characters.empty()) {
        return;
    }
    const int count = static_cast<int>(roster->characters.size());
    // A stored index outside the roster (one that became shorter) is brought back into it.
    const int selected = std::clamp(CharacterManager::SelectedIndex(), 0, count - 1);
    const glm::quat rotation = engine::Transform::EulerToQuat(originalAngles);
    for (int i = 0; i < count; ++i) {
        const engine::GameObject* original = roster->characters[static_cast<std::size_t>(i)].Get();
        // A missing entry leaves a gap in the row. The index still counts it, so the places and
        // sequence numbers of the others keep matching the roster.
        if (!original) {
            continue;
        }
        engine::GameObject& copy =
            gameObject().world().Instantiate(*original, characterPosition, rotation);
        // The roster's templates are kept inactive; their copies are on show.
        copy.SetActive(true);
        if (CharacterInfo* info = copy.GetComponent<CharacterInfo>()) {
            // The roster index, which SelectBtn later stores as the player's choice.
            info->characterSequenceNumber = i;
        }
        listCharacter.emplace_back(copy);
        copy.transform().SetLocalScale(originalScale);
        // With a spacing of 10 and index 2 selected, copy 0 stands at x -20 from the centre, copy
        // 2 on it and copy 3 at +10.
        copy.transform().SetPosition(characterPosition +
                                     glm::vec3(spaceBetweenCharacters * float(i - selected), 0, 0));
        const CharacterInfo* info = copy.GetComponent<CharacterInfo>();
        Tint(copy, info && info->IsUnlocked() ? unlockColor : lockedColor);
        if (i == selected) {
            currentCharacter = copy;
        }
    }
    if (engine::GameObject* current = currentCharacter.Get()) {
        // The pose MoveAndScaleCharacter gives at distance 0 (by default 1.5 times the size and 2
        // forward), so the selected copy does not jump when the first drag begins.
        current->transform().SetLocalScale(originalScale * maxCharacterScale);
        current->transform().SetPosition(current->transform().Position() +
                                         glm::vec3(0, 0, movingAmount));
    }
    // Null differs from the selected copy, which makes Update set the buttons from the first frame
    // on, before any drag.
    lastCurrentCharacter = nullptr;
    StartRotateCurrentCharacter();
}

void CharacterScroller::Tint(engine::GameObject& copy, const engine::Color& color) const {
    std::vector<engine::MeshRenderer*> renderers;
    copy.GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* renderer : renderers) {
        renderer->GetMaterialInstance().color = color;
    }
}

void CharacterScroller::Update() {
    if (engine::Input::GetPointerDown()) {
        firstPos = engine::Input::PointerPosition();
        firstTime = engine::Time::GameTime();
        isMoving = false;
    } else if (engine::Input::GetPointer() || engine::Input::GetPointerUp()) {
        // The travel that came with the release still counts: a quick flick often lifts in the
        // same frame as its last move.
        Drag();
    }
    if (engine::Input::GetPointerUp() && isMoving) {
        lastCurrentCharacter = currentCharacter;
        currentCharacter = GetNearestCharacter();
        if (const engine::GameObject* current = currentCharacter.Get()) {
            StartRoutine(
                SnappingAndRotating(characterPosition.x - current->transform().Position().x));
        }
    }
    ShowBalanceAndPrice();
    if (currentCharacter != lastCurrentCharacter) {
        ShowButtons();
    }
}

void CharacterScroller::Drag() {
    currentPos = engine::Input::PointerPosition();
    currentTime = engine::Time::GameTime();
    const float travel = firstPos.x - currentPos.x;
    const float distance = std::abs(travel);
    // No game time between the samples (paused, or two samples in one frame): the finger's
    // speed is unknown, so this sample moves nothing and the first one stays.
    const float elapsed = currentTime - firstTime;
    if (distance < thresholdX || elapsed <= 0.0f) {
        return;
    }
    isMoving = true;
    if (isCurrentCharRotating) {
        StopRotateCurrentCharacter(true);
    }
    const glm::vec3 direction = travel >= 0.0f ? glm::vec3(-1, 0, 0) : glm::vec3(1, 0, 0);
    // The finger's speed over the time since the last sample where the row moved, for that
    // same time: the row keeps up with the finger however its samples fall into frames. A mouse
    // or a busy machine often brings no new position in a frame; over only this frame's step,
    // every such frame would be lost and a long drag would not leave the first character.
    const float fingerSpeed = distance / elapsed;
    const glm::vec3 moveVector =
        direction * (fingerSpeed / carousel::FINGER_SPEED_DIVISOR) * scrollingSpeed * elapsed;
    for (const auto& copy : listCharacter) {
        if (engine::GameObject* object = copy.Get()) {
            MoveAndScaleCharacter(object->transform(), moveVector);
        }
    }
    firstPos = currentPos;
    firstTime = currentTime;
}

void CharacterScroller::ShowBalanceAndPrice() {
    carousel::ShowNumber(totalCoinsTxt, carousel::Balance());
    const CharacterInfo* info = CurrentInfo();
    // Depends on isFree alone, so the price stays up for a character already unlocked.
    const bool priced = info && !info->isFree;
    carousel::SetShown(characterPriceUI.Get(), priced);
    if (priced) {
        carousel::ShowNumber(characterPriceTxt, info->characterPrice);
    }
}

void CharacterScroller::ShowButtons() {
    const CharacterInfo* info = CurrentInfo();
    // No centred character: the buttons stay as they are.
    if (!info) {
        return;
    }
    if (info->IsUnlocked()) {
        carousel::SetShown(unlockButton, false);
        carousel::SetShown(selectButon, true);
        return;
    }
    carousel::SetShown(selectButon, false);
    // A balance equal to the price is enough.
    const bool affordable = carousel::Balance() >= info->characterPrice;
    carousel::SetShown(unlockButton, affordable);
    if (engine::Button* unlock = unlockButton.Get()) {
        unlock->interactable = affordable;
    }
}

// Moves along x, then derives scale and z from the new distance to the centre. Both are set
// outright rather than added to, so a drag and several snaps can move the same copy in one frame
// without its size or depth drifting.
void CharacterScroller::MoveAndScaleCharacter(engine::Transform& charTrans,
                                              glm::vec3 moveVector) const {
    glm::vec3 position = charTrans.Position() + moveVector;
    const float distance = std::abs(position.x - characterPosition.x);
    const float half = spaceBetweenCharacters * 0.5f;
    if (distance < half) {
        // Falls from 1 at the centre to 0 at half a spacing. With the defaults a copy 2 units off
        // has t = 1 - 2/5 = 0.6, so its scale is 1.3 and it stands 1.2 forward.
        const float t = 1.0f - distance / half;
        charTrans.SetLocalScale(originalScale *
                                (minCharacterScale + (maxCharacterScale - minCharacterScale) * t));
        position.z = characterPosition.z + movingAmount * t;
    } else {
        charTrans.SetLocalScale(originalScale * minCharacterScale);
        position.z = characterPosition.z;
    }
    charTrans.SetPosition(position);
}

engine::GameObject* CharacterScroller::GetNearestCharacter() const {
    engine::GameObject* nearest = nullptr;
    float best = 0.0f;
    for (const auto& copy : listCharacter) {
        engine::GameObject* object = copy.Get();
        if (!object) {
            continue;
        }
        const float distance = std::abs(object->transform().Position().x - characterPosition.x);
        // The null test takes the first copy whatever its distance, so the starting 0 in best is
        // never compared.
        if (!nearest || distance < best) {
            nearest = object;
            best = distance;
        }
    }
    return nearest;
}

// Slides the whole row by a distance fixed at the release, then sees to the spin. A distance of 0
// skips the loop, but the tick still sounds and the spin is still checked.
engine::Routine CharacterScroller::SnappingAndRotating(float snapDistance) {
    const float distanceAbs = std::abs(snapDistance);
    // 3 units in 0.3 s make 10 units per second: a longer way goes faster, not longer.
    const float speed = distanceAbs / snappingTime;
    const float sign = snapDistance > 0.0f ? 1.0f : (snapDistance < 0.0f ? -1.0f : 0.0f);
    PlaySound(&SoundManager::tick);
    // What is left to go is counted down rather than what has gone added up, so the last step
    // lands exactly on the distance however the steps round.
    float remaining = distanceAbs;
    while (remaining > 0.0f) {
        const float step = std::min(speed * engine::Time::DeltaTime(), remaining);
        remaining -= step;
        for (const auto& copy : listCharacter) {
            if (engine::GameObject* object = copy.Get()) {
                MoveAndScaleCharacter(object->transform(), glm::vec3(sign * step, 0, 0));
            }
        }
        co_await engine::NextFrame();
    }
    // Read after the slide, because a drag or another release may have changed both meanwhile. A
    // character that stayed current and is still spinning is left alone, which keeps its turn
    // smooth.
    if (currentCharacter != lastCurrentCharacter || !isCurrentCharRotating) {
        StopRoutine(rotateCR);
        isCurrentCharRotating = false;
        StartRotateCurrentCharacter();
    }
}

void CharacterScroller::StartRotateCurrentCharacter() {
    // The handle holds one routine. Starting another without stopping the first would lose track
    // of it and leave two spins turning a copy.
    StopRoutine(rotateCR);
    isCurrentCharRotating = false;
    rotateCR = StartRoutine(RotatingCharacter(currentCharacter));
    isCurrentCharRotating = true;
}

void CharacterScroller::StopRotateCurrentCharacter(bool isResetRotation) {
    StopRoutine(rotateCR);
    isCurrentCharRotating = false;
    if (isResetRotation) {
        StartRoutine(ResetingCharRotation(currentCharacter));
    }
}

// Holds its own reference to the copy, so it goes on turning the same one after currentCharacter
// changes; that is why a new character needs a restart. It ends by itself once the copy is gone.
engine::Routine CharacterScroller::RotatingCharacter(engine::Ref<engine::GameObject> charTrans) {
    while (engine::GameObject* object = charTrans.Get()) {
        engine::Transform& t = object->transform();
        t.SetEulerAngles(t.EulerAngles() +
                         glm::vec3(0, 1, 0) * rotatingSpeed * engine::Time::DeltaTime());
        co_await engine::NextFrame();
    }
}

engine::Routine CharacterScroller::ResetingCharRotation(engine::Ref<engine::GameObject> charTrans) {
    engine::GameObject* object = charTrans.Get();
    if (!object) {
        co_return;
    }
    // Interpolated as plain numbers: from 350 degrees it turns back the long way, through 180.
    const glm::vec3 start = object->transform().EulerAngles();
    const glm::vec3 end = originalAngles;
    // Taken from the turn about y only: from 90 degrees back to 0 takes 0.5 s. With no turn to
    // undo it is 0, the loop is skipped and nothing is divided by it.
    const float duration = std::abs(end.y - start.y) / carousel::RESET_DEGREES_PER_SECOND;
    float t = 0.0f;
    while (t < duration) {
        // Advanced before use, so the last pass reaches the duration, k is clamped to 1 and the
        // copy ends exactly on its first orientation.
        t += engine::Time::DeltaTime();
        // Fetched again after each wait, since the copy can be destroyed between frames.
        object = charTrans.Get();
        if (!object) {
            co_return;
        }
        const float k = std::clamp(t / duration, 0.0f, 1.0f);
        object->transform().SetEulerAngles(start + (end - start) * k);
        co_await engine::NextFrame();
    }
}

void CharacterScroller::UnlockBtn() {
    CharacterInfo* info = CurrentInfo();
    // A refused unlock leaves tint, buttons and sound untouched.
    if (!info || !info->Unlock()) {
        return;
    }
    if (engine::GameObject* current = currentCharacter.Get()) {
        Tint(*current, unlockColor);
    }
    carousel::SetShown(unlockButton, false);
    carousel::SetShown(selectButon, true);
    PlaySound(&SoundManager::unlock);
}

void CharacterScroller::SelectBtn() {
    PlaySound(&SoundManager::button);
    // Without a centred character the stored choice stays as it was, and the screen is left all
    // the same.
    if (const CharacterInfo* info = CurrentInfo()) {
        CharacterManager::SetSelectedIndex(info->characterSequenceNumber);
    }
    BackBtn();
}

void CharacterScroller::BackBtn() {
    PlaySound(&SoundManager::button);
    gameObject().world().Scenes().LoadScene("Gameplay");
}

// Takes a pointer to member, so callers name a sound without needing the manager; if there is
// none, nothing plays.
void CharacterScroller::PlaySound(Sound SoundManager::*record) {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->PlaySound(sound->*record);
    }
}

// Also null when the copy has been destroyed or carries no CharacterInfo, so callers test the
// result.
CharacterInfo* CharacterScroller::CurrentInfo() const {
    const engine::GameObject* current = currentCharacter.Get();
    return current ? current->GetComponent<CharacterInfo>() : nullptr;
}

void CharacterScroller::Report(nlohmann::json& out) const {
    out["screen"] = "Character";
    if (const CharacterInfo* info = CurrentInfo()) {
        out["centredCharacter"] = {{"index", info->characterSequenceNumber},
                                   {"name", info->characterName},
                                   {"owned", info->IsUnlocked()}};
    }
    nlohmann::json& buttons = out["buttons"];
    // An array already in the report is extended, not replaced.
    if (!buttons.is_array()) {
        buttons = nlohmann::json::array();
    }
    for (const engine::Ref<engine::Button>& ref : {selectButon, unlockButton, backButton}) {
        const engine::Button* button = ref.Get();
        if (!button || !button->gameObject().activeInHierarchy()) {
            continue;
        }
        const engine::Canvas* canvas = carousel::CanvasAbove(button->gameObject());
        if (!canvas) {
            continue;
        }
        const glm::ivec2 screen = canvas->ScreenSize();
        const auto rect = canvas->ScreenRect(button->gameObject(), screen);
        if (!rect) {
            continue;
        }
        // Window pixels from the top-left corner; the canvas counts from the bottom left.
        const glm::vec2 size = rect->Size();
        // With a screen 720 high, a button from y 100 to 160 above the bottom is reported with its
        // top at 720 - 160 = 560 and a height of 60.
        buttons.push_back({{"name", button->gameObject().name},
                           {"rect",
                            {std::lround(rect->min.x), std::lround(float(screen.y) - rect->max.y),
                             std::lround(size.x), std::lround(size.y)}},
                           {"interactable", button->interactable}});
    }
}

}  // namespace game
