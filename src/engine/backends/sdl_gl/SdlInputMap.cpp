/*
 * Translates SDL's key codes into game keys, and mouse or finger positions into pointer pixels,
 * keeping no state. Both position functions flip y, since SDL counts it down from the top.
 */
#include "engine/backends/sdl_gl/SdlInputMap.h"

namespace engine {

std::optional<Key> GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

bool IsFullscreenToggle(SDL_Keycode key, Uint16 modifiers) {
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0);
}

glm::vec2 WindowToPointer(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A zero window side counts as 1. With a 400x300 window on an 800x600 drawable, (100, 50)
    // becomes (200, 500).
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), 1.0f);
    const glm::vec2 pixels = windowPoint * scale;
    return {pixels.x, static_cast<float>(drawableSize.y) - pixels.y};
}

glm::vec2 TouchToPointer(glm::vec2 normalized, glm::ivec2 drawableSize) {
    const glm::vec2 size(drawableSize);
    // On an 800x600 drawable, (0.25, 0.25) becomes (200, 450).
    return {normalized.x * size.x, (1.0f - normalized.y) * size.y};
}

}  // namespace engine
