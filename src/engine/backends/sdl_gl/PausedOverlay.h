#pragma once
// PausedOverlay: what the window shows over the game's last frame while it holds after the
// player looked away: the frame dimmed, a card with a pause sign, "Paused", and how to go on;
// once the player goes on, the count-down's number on a round badge instead.
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class PausedOverlay final : public Overlay {
public:
    static constexpr const char* TITLE = "Paused";
    static constexpr const char* HINT = "Tap, click or press Space to go on";

    // 0: the "Paused" card; 1 and up: that number of the count-down.
    void ShowCountDown(int number) { countDown = number; }

    void DrawOverlay(RenderBackend& backend) override;

private:
    void DrawPausedCard(RenderBackend& backend, glm::vec2 screen);
    void DrawCountDown(RenderBackend& backend, glm::vec2 screen);

    int countDown = 0;
    std::vector<Vertex2D> shapes;
    std::vector<Vertex2D> text;
};

}  // namespace engine
