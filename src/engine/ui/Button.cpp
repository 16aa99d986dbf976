#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
}

void Button::OnDisable() {
    held = false;
    pointerOver = false;
}

void Button::Click() {
    // A handler may add handlers, or deactivate or destroy this button: run the list as it was.
    const std::vector<Listener> handlers = onClick;
    for (const Listener& listener : handlers) {
        Object* target = listener.target.Get();
        if (!listener.targeted || target) {
            listener.handler(target);
        }
    }
}

Color Button::Tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return IsPressed() ? pressedColor : normalColor;
}

}  // namespace engine
