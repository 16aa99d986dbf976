#pragma once
// How SDL's events become the game's input: which keys the game knows, and where a mouse or a
// finger is in pointer pixels (the drawable's, from its bottom-left corner; see Input.h).
#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

#include "engine/input/Input.h"

namespace engine {

// The game's key for an SDL key; nothing for keys the game does not use.
[[nodiscard]] std::optional<Key> GameKey(SDL_Keycode key);
// F11, or Enter with Alt held.
[[nodiscard]] bool IsFullscreenToggle(SDL_Keycode key, Uint16 modifiers);
// A mouse position in window units from the top left; on high-DPI screens the drawable has
// more pixels than the window has units.
[[nodiscard]] glm::vec2 WindowToPointer(glm::vec2 windowPoint, glm::ivec2 windowSize,
                                        glm::ivec2 drawableSize);
// A finger position, in [0, 1] across the window from the top left.
[[nodiscard]] glm::vec2 TouchToPointer(glm::vec2 normalized, glm::ivec2 drawableSize);

}  // namespace engine
