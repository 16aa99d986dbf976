#pragma once
// The game's colours: bright, slightly warm, never pure black or white, so the flat shading
// still reads on every face.
#include "engine/math/Color.h"

namespace game::art::palette {

using engine::Color;

// Shared by many pieces.
inline constexpr Color EYE_WHITE = Color::FromHex(0xFBFBF7FF);
inline constexpr Color EYE_DARK = Color::FromHex(0x23202BFF);
inline constexpr Color CHEEK = Color::FromHex(0xFF8FA3FF);
inline constexpr Color STEEL = Color::FromHex(0xC9D3DDFF);
inline constexpr Color STEEL_DARK = Color::FromHex(0x7D8894FF);
inline constexpr Color CHARCOAL = Color::FromHex(0x3A3F4BFF);
inline constexpr Color DANGER_RED = Color::FromHex(0xE8434BFF);
inline constexpr Color WARNING_YELLOW = Color::FromHex(0xFFC93CFF);

// Pickups.
inline constexpr Color GOLD = Color::FromHex(0xFFC53DFF);
inline constexpr Color GOLD_DEEP = Color::FromHex(0xE89A1CFF);
inline constexpr Color GOLD_LIGHT = Color::FromHex(0xFFE58AFF);
inline constexpr Color GEM = Color::FromHex(0x4FD8F0FF);
inline constexpr Color GEM_DEEP = Color::FromHex(0x2A9FD8FF);
inline constexpr Color GEM_LIGHT = Color::FromHex(0xB8F4FFFF);
inline constexpr Color HEART = Color::FromHex(0xFF4D6DFF);
inline constexpr Color HEART_LIGHT = Color::FromHex(0xFF8FA6FF);
inline constexpr Color HEART_SHINE = Color::FromHex(0xFFDCE4FF);
inline constexpr Color MAGNET = Color::FromHex(0xE8383FFF);
inline constexpr Color MYSTERY = Color::FromHex(0x9B5DE5FF);
inline constexpr Color MYSTERY_DEEP = Color::FromHex(0x6C3FC0FF);

// Water and sky: the haze at the horizon is what far things fade into.
inline constexpr Color WATER = Color{0.1f, 0.5f, 0.8f, 0.88f};
inline constexpr Color SKY = Color::FromHex(0x4FA8F0FF);
inline constexpr Color HAZE = Color::FromHex(0x9FD3F3FF);

// Screens: panels and buttons over the 3D view.
inline constexpr Color UI_INK = Color::FromHex(0x2B2F3AFF);
inline constexpr Color UI_CARD = Color::FromHex(0xFBFBF7FF);
inline constexpr Color UI_SHADE = Color{0.08f, 0.1f, 0.16f, 0.6f};
inline constexpr Color UI_GO = Color::FromHex(0x3CCB6BFF);
inline constexpr Color UI_GO_DEEP = Color::FromHex(0x23A150FF);
inline constexpr Color UI_BLUE = Color::FromHex(0x3A8EE6FF);
inline constexpr Color UI_MUTED = Color::FromHex(0x9AA3B0FF);

}  // namespace game::art::palette
