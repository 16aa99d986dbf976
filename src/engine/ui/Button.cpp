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
    const std::vector<std::function<void()>> handlers = onClick;
    for (const auto& handler : handlers) {
        handler();
    }
}

Color Button::Tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return IsPressed() ? pressedColor : normalColor;
}

}  // namespace engine
