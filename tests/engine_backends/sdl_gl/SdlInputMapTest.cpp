// SDL keys and positions as the game's input sees them.
#include <gtest/gtest.h>

#include "engine/backends/sdl_gl/SdlInputMap.h"

namespace {

using engine::Key;

TEST(SdlInputMap, KnowsTheGamesKeysOnly) {
    // Both Enter keys give Enter, and Android's back key counts as Escape. Keys the game does not
    // use give an empty optional, F11 among them, since the toggle below looks at it separately.
    const struct {
        SDL_Keycode sdl;
        std::optional<Key> key;
    } cases[] = {
        {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},      {SDLK_SPACE, Key::Space},   {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
        {SDLK_a, std::nullopt},      {SDLK_F11, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::GameKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
}

TEST(SdlInputMap, FullscreenToggleIsF11OrAltEnter) {
    EXPECT_TRUE(engine::IsFullscreenToggle(SDLK_F11, KMOD_NONE));
    EXPECT_TRUE(engine::IsFullscreenToggle(SDLK_RETURN, KMOD_RALT));
    EXPECT_FALSE(engine::IsFullscreenToggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(engine::IsFullscreenToggle(SDLK_RETURN, KMOD_CTRL));
}

TEST(SdlInputMap, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
    // A high-DPI window: twice the pixels of its units.
    EXPECT_EQ(engine::WindowToPointer({10, 20}, {360, 640}, {720, 1280}), glm::vec2(20, 1240));
    // The window's bottom edge, y 640 of 640 units, is zero: scaled by 1280 / 640 it is 1280
    // pixels down, and 1280 - 1280 = 0. The row above gives 1280 - 20 * 2 = 1240.
    EXPECT_EQ(engine::WindowToPointer({0, 640}, {360, 640}, {720, 1280}), glm::vec2(0, 0));
    EXPECT_EQ(engine::WindowToPointer({5, 5}, {100, 100}, {100, 100}), glm::vec2(5, 95));
}

TEST(SdlInputMap, FingerPositionsBecomeDrawablePixelsFromTheBottomLeft) {
    // Touches come as fractions from the top left: 0.5 * 720 = 360 across, and 1280 - 0.25 * 1280
    // = 960 up.
    EXPECT_EQ(engine::TouchToPointer({0.5f, 0.25f}, {720, 1280}), glm::vec2(360, 960));
    EXPECT_EQ(engine::TouchToPointer({0, 0}, {720, 1280}), glm::vec2(0, 1280));
}

}  // namespace
