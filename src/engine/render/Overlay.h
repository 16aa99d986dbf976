#pragma once
// A layer of 2D drawing over the 3D view (the widget canvases). Overlays register with the
// RenderWorld and are drawn after every mesh of the frame, by OverlayOrder (lower first), then
// in registration order.
namespace engine {

class RenderBackend;

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void DrawOverlay(RenderBackend& backend) = 0;
    // Read when the overlay registers.
    [[nodiscard]] virtual int OverlayOrder() const { return 0; }
};

}  // namespace engine
