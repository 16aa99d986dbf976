#pragma once
// A layer of 2D drawing over the 3D view (the widget canvases). Overlays register with the
// RenderWorld and are drawn in registration order, after every mesh of the frame.
namespace engine {

class RenderBackend;

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void DrawOverlay(RenderBackend& backend) = 0;
};

}  // namespace engine
