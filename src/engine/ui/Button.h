#pragma once
// Button: makes its object's rectangle clickable.
//
// A click is a press that starts on the button and a release over the same button, while it is
// interactable and its object active; the handlers in `onClick` then run in order. While the
// press is held over the button, the object's widgets are tinted with `pressedColor`; a button
// that is not interactable is tinted with `disabledColor` and ignores the pointer, but still
// catches it (a press on it is over UI and reaches nothing below).
//
// NOTE: handlers are copied along with the button when a template is instantiated. A Ref that a
// handler captured by value and that points into the template is re-pointed at the copy, like
// every Ref; a raw pointer would keep reaching the template.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Button : public ComponentT<Button> {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<std::function<void()>> onClick;

    void Fields(FieldVisitor& v) override;
    void OnDisable() override;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // Runs the handlers as a click does (for code and tests that click without a pointer).
    void Click();

    // Held down by the pointer, which is still over the button.
    [[nodiscard]] bool IsPressed() const { return held && pointerOver; }
    // The tint the canvas gives the object's widgets.
    [[nodiscard]] Color Tint() const;

private:
    friend class UiWorld;
    bool held = false;
    bool pointerOver = false;
};

}  // namespace engine
