#pragma once
// Button: makes its object's rectangle clickable.
//
// A click is a press that starts on the button and a release over the same button, while it is
// interactable and its object active; the handlers in `onClick` then run in order. While the
// press is held over the button, the object's widgets are tinted with `pressedColor`; a button
// that is not interactable is tinted with `disabledColor` and ignores the pointer, but still
// catches it (a press on it is over UI and reaches nothing below).
//
// NOTE: handlers are copied along with the button when a template is instantiated. A handler
// that acts on an object of the template names it as its target (AddListener(target, ...)):
// the copy's handler then acts on the copy's object. What a handler captures itself is copied
// as it is, so a captured Ref or pointer keeps reaching the template.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Button final : public ComponentT<Button> {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    struct Listener {
        std::function<void(Object*)> handler;
        Ref<Object> target;
        bool targeted = false;  // a handler whose target is gone no longer runs
        void Refs(RefVisitor& v) { v(target); }
    };
    std::vector<Listener> onClick;

    void Fields(FieldVisitor& v) override;
    void Refs(RefVisitor& v) override { v(onClick); }
    void OnDisable() override;

    void AddListener(std::function<void()> handler) {
        onClick.push_back({[run = std::move(handler)](Object*) { run(); }, {}, false});
    }
    template <class T>
    void AddListener(Ref<T> target, std::type_identity_t<std::function<void(T&)>> handler) {
        onClick.push_back({[run = std::move(handler)](Object* o) { run(*static_cast<T*>(o)); },
                           Ref<Object>(target.Get()), true});
    }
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
