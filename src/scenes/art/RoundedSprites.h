#pragma once
// White shapes for the screens' widgets, tinted by the Image that shows them: a rounded
// rectangle (buttons, panels) and a disc (the coin of a balance). Drawn at the size they are
// shown at on the reference canvas (in texture pixels, twice that), with soft edges, and made
// once per size.
#include <memory>

#include "engine/render/Texture.h"

namespace game::art {

[[nodiscard]] std::shared_ptr<engine::Texture> RoundedRectSprite(int width, int height, int radius);
[[nodiscard]] std::shared_ptr<engine::Texture> DiscSprite(int diameter);

}  // namespace game::art
