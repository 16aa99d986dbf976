#pragma once
// PausedOverlay: what the window shows over the game's last frame while it holds after the
// player looked away: the frame dimmed, a card with a pause sign, "Paused", and how to go on.
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class PausedOverlay final : public Overlay {
public:
    static constexpr const char* TITLE = "Paused";
    static constexpr const char* HINT = "Tap, click or press Space to go on";

    void DrawOverlay(RenderBackend& backend) override;

private:
    std::vector<Vertex2D> shapes;
    std::vector<Vertex2D> text;
};

}  // namespace engine
