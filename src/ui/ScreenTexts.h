#pragma once
// What a player can read on the screen now: every text label drawn by the World's canvases,
// with the rectangle its letters take. A label wholly under an opaque picture drawn after it (a
// card, a full-screen video) is left out, as nobody can read it, and so is one drawn at less
// than half strength (a shadow, or a label fading in or out).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct ScreenText {
    std::string name;  // "parent/object" of the label's object
    std::string text;
    // Window pixels from the top-left corner: x, y, width, height.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// In draw order: the canvases by their sorting order, each canvas's labels as it draws them.
[[nodiscard]] std::vector<ScreenText> VisibleTexts(const engine::World& world);
// The same as the report writes it: [{"name", "text", "rect": [x, y, w, h]}, ...], whole pixels.
[[nodiscard]] nlohmann::json VisibleTextsJson(const engine::World& world);

}  // namespace game
