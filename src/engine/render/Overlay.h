#pragma once
// A layer of 2D drawing over the 3D view (the widget canvases). Overlays register with the
// RenderWorld and are drawn after every mesh of the frame, by OverlayOrder (lower first), then
// in registration order.
#include <glm/vec2.hpp>

namespace engine {

class RenderBackend;

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void DrawOverlay(RenderBackend& backend) = 0;
    // How many pixel rows at the bottom of a drawable of this size the overlay's next drawing
    // covers all the way across with nothing showing through (asked before the 3D view).
    [[nodiscard]] virtual int CoveredBottomRows(glm::ivec2 screen) const {
        (void)screen;
        return 0;
    }
    // Read when the overlay registers.
    [[nodiscard]] virtual int OverlayOrder() const { return 0; }
};

}  // namespace engine
