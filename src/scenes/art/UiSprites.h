#pragma once
// Sprites of the game's screens, drawn in code: white shapes whose alpha is their coverage,
// tinted by the Image that shows them. Each is rasterized once per program run from a distance
// function, with a one-pixel soft edge, and shared by every scene that asks for the same one.
// Only the band along a shape's edge is evaluated pixel by pixel. Any thread may ask for them;
// one another thread is making is waited for.
// Sizes are in canvas units; the textures are made at a little above one pixel per unit, so
// they stay sharp on a phone-sized window.
#include <cstddef>
#include <memory>

#include "engine/render/Texture.h"

namespace game::art {

using SpritePtr = std::shared_ptr<engine::Texture>;

// How a sprite's pixels are found: `Blocks` (the default) fills the blocks wholly inside or
// outside a shape at once and evaluates pixels only along its edge; `EveryPixel` evaluates
// each one. Both give the same pixels; tests compare them. Changing it forgets the sprites made.
enum class SpriteFill { Blocks, EveryPixel };
void SetSpriteFill(SpriteFill mode);
// Sprites made (or being made) so far.
[[nodiscard]] std::size_t SpritesKnown();

// A rounded rectangle; `outline` > 0 draws only a band of that width along its edge.
SpritePtr RoundedRectSprite(int width, int height, float radius, float outline = 0.0f);
// A rounded rectangle with a darker lip along its lower edge: a button.
SpritePtr ButtonSprite(int width, int height, float radius, float lip);
SpritePtr CircleSprite(int diameter, float lip = 0.0f);
// A ring of the given band width, for the revive count-down.
SpritePtr RingSprite(int diameter, float band);
SpritePtr HeartSprite(int size);
// A play triangle pointing right, a little right of centre so it looks centred.
SpritePtr PlaySprite(int size);
SpritePtr GearSprite(int size);
// A loudspeaker with sound waves, or with a cross for "off".
SpritePtr SpeakerSprite(int size, bool on);
// Three linked dots, the usual share mark.
SpritePtr ShareSprite(int size);
// Head and shoulders: the characters button.
SpritePtr PersonSprite(int size);
// A horseshoe magnet.
SpritePtr MagnetSprite(int size);
// Rays around a centre, fading outward: the sunburst behind a reward.
SpritePtr SunburstSprite(int size, int rays);
// A video camera frame with a play mark: buttons that show a video.
SpritePtr VideoSprite(int size);
// A closed circular arrow: restart.
SpritePtr RestartSprite(int size);

}  // namespace game::art
