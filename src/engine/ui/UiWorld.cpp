/*
 * Keeps the canvases in draw order and turns the pointer's state into button holds and clicks. Hit
 * tests walk the list backwards, so the canvas drawn last answers first. NotePress judges a press
 * in its first frame and keeps the answer for later ones, while ProcessPointer follows a single
 * pressed button until release. Both compare frame counts, so repeated calls within a frame change
 * nothing.
 */
#include "engine/ui/UiWorld.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiWorld::Add(Canvas& canvas) {
    // Removing first prevents a double entry and places a re-added canvas by its current
    // sortingOrder.
    Remove(canvas);
    // After every canvas of the same or a lower sorting order: hit tests match the draw order.
    auto at = std::find_if(canvases.begin(), canvases.end(), [&](const Ref<Canvas>& other) {
        return other && other->sortingOrder > canvas.sortingOrder;
    });
    canvases.emplace(at, canvas);
}

void UiWorld::Remove(Canvas& canvas) {
    // References whose canvas is gone are swept out on the same pass.
    std::erase_if(canvases, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
}

GameObject* UiWorld::HitTest(glm::vec2 point, glm::ivec2 screen) const {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (const Canvas* canvas = it->Get()) {
            if (GameObject* hit = canvas->HitTest(point, screen)) {
                return hit;
            }
        }
    }
    return nullptr;
}

GameObject* UiWorld::HitTest(World& world) const {
    return HitTest(world.Service<Input>().Position(), world.Service<RenderWorld>().ScreenSize());
}

void UiWorld::NotePress(World& world) {
    // Judged once, in the frame of the press, whoever asks first.
    if (world.Service<Input>().PointerDown() && pressCheckedFrame != world.Clock().frameCount) {
        pressCheckedFrame = world.Clock().frameCount;
        pressOverWidget = HitTest(world) != nullptr;
    }
}

bool UiWorld::PressBeganOverWidget(World& world) {
    NotePress(world);
    const Input& input = world.Service<Input>();
    // PointerUp is included so that the frame of the release still gets the answer.
    return (input.PointerHeld() || input.PointerUp()) && pressOverWidget;
}

// Only the topmost hit counts: an object without an enabled Button hides any button beneath it.
Button* UiWorld::ButtonAt(World& world) const {
    GameObject* hit = HitTest(world);
    Button* button = hit ? hit->GetComponent<Button>() : nullptr;
    return button && button->enabled() ? button : nullptr;
}

void UiWorld::LetGo() {
    if (Button* button = pressed.Get()) {
        button->held = false;
        button->pointerOver = false;
    }
    pressed = nullptr;
}

void UiWorld::ProcessPointer(World& world) {
    if (processedFrame == world.Clock().frameCount) {
        return;
    }
    processedFrame = world.Clock().frameCount;
    // Keeps PressBeganOverWidget's answer about this press even if nobody asked in its frame.
    NotePress(world);

    const Input& input = world.Service<Input>();
    if (input.PointerDown()) {
        LetGo();
        if (Button* button = ButtonAt(world); button && button->interactable) {
            pressed = button;
            button->held = true;
        }
    }
    Button* button = pressed.Get();
    if (!button) {
        return;
    }
    // Updated each frame, so a press survives the pointer leaving the button and coming back; only
    // where it is released matters.
    button->pointerOver = ButtonAt(world) == button;
    if (input.PointerUp()) {
        // Must be read before LetGo, which clears both held and pointerOver. Click runs last, when
        // the press is already over.
        const bool click = button->held && button->pointerOver && button->interactable &&
                           button->isActiveAndEnabled();
        LetGo();
        if (click) {
            button->Click();
        }
    } else if (!input.PointerHeld()) {
        // Neither held nor released in this frame, so the press ends without a click.
        LetGo();
    }
}

}  // namespace engine
