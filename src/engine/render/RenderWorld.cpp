/*
 * Turns the registered components of a World into the backend calls of one frame. Draw picks the
 * camera, fills the FrameSetup and begins the frame; CollectItems then sets the per-frame view
 * values and visits renderers, particles and texts, and Collect culls each against them and files
 * it as opaque or transparent. Submit sends both lists on, and the overlays draw last. The helpers
 * that cull or choose a mesh read those view values from members, so they give meaningful answers
 * only after CollectItems has set them.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace engine {

RenderWorld& RenderWorld::Of(const Component& component) {
    return component.gameObject().world().Service<RenderWorld>();
}

void RenderWorld::RenderFrame(World& world, RenderBackend& backend) {
    RenderWorld& render = world.Service<RenderWorld>();
    const glm::ivec2 drawable = backend.DrawableSize();
    // A drawable without area keeps the previous size, so MakeSetup does not take on a zero height
    // to divide by.
    if (drawable.x > 0 && drawable.y > 0) {
        render.screenSize = drawable;
    }
    render.Draw(backend);
}

void RenderWorld::RenderSetupOnly(World& world, RenderBackend& backend) {
    RenderWorld& render = world.Service<RenderWorld>();
    const glm::ivec2 drawable = backend.DrawableSize();
    if (drawable.x > 0 && drawable.y > 0) {
        render.screenSize = drawable;
    }
    // Overlays are not asked here, so coveredBottomRows stays 0.
    backend.BeginFrame(render.MakeSetup(render.MainCamera()));
    backend.EndFrame();
    render.lastDrawCount = 0;
}

// For all five kinds, adding a component twice leaves one entry. A component removed and added
// again goes to the end of its list, which can change which camera or light comes first.
void RenderWorld::Add(Camera& camera) {
    cameras.Add(camera);
}
void RenderWorld::Remove(Camera& camera) {
    cameras.Remove(camera);
}
void RenderWorld::Add(Light& light) {
    lights.Add(light);
}
void RenderWorld::Remove(Light& light) {
    lights.Remove(light);
}
void RenderWorld::Add(MeshRenderer& renderer) {
    renderers.Add(renderer);
}
void RenderWorld::Remove(MeshRenderer& renderer) {
    renderers.Remove(renderer);
}
void RenderWorld::Add(ParticleSystem& system) {
    particles.Add(system);
}
void RenderWorld::Remove(ParticleSystem& system) {
    particles.Remove(system);
}
void RenderWorld::Add(TextMesh& text) {
    texts.Add(text);
}
void RenderWorld::Remove(TextMesh& text) {
    texts.Remove(text);
}

void RenderWorld::AddOverlay(Overlay& overlay) {
    if (std::find(overlays.begin(), overlays.end(), &overlay) != overlays.end()) {
        return;
    }
    // After every overlay of the same or a lower order.
    const int order = overlay.OverlayOrder();
    // With orders 0, 0, 5 registered, a new 0 goes in just before the 5.
    auto at = std::find_if(overlays.begin(), overlays.end(),
                           [order](const Overlay* other) { return other->OverlayOrder() > order; });
    overlays.insert(at, &overlay);
}

void RenderWorld::RemoveOverlay(Overlay& overlay) {
    std::erase(overlays, &overlay);
}

// The first active camera with the tag wins, wherever it stands in the list; without one, the
// first active camera does. Null when none is active.
Camera* RenderWorld::MainCamera() const {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    cameras.ForEach([&](Camera& camera) {
        if (!camera.isActiveAndEnabled()) {
            return;
        }
        if (!first) {
            first = &camera;
        }
        if (!tagged && camera.gameObject().CompareTag(MAIN_CAMERA_TAG)) {
            tagged = &camera;
        }
    });
    return tagged ? tagged : first;
}

Light* RenderWorld::MainLight() const {
    Light* found = nullptr;
    lights.ForEach([&](Light& light) {
        if (!found && light.isActiveAndEnabled()) {
            found = &light;
        }
    });
    return found;
}

// Without a camera the setup keeps FrameSetup's default matrices, sky and fog.
FrameSetup RenderWorld::MakeSetup(const Camera* camera) const {
    FrameSetup setup;
    if (camera) {
        const float aspect = static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y);
        setup.view = camera->ViewMatrix();
        setup.projection = camera->ProjectionMatrix(aspect);
        setup.cameraPosition = camera->transform().Position();
        setup.skyTop = camera->skyTop;
        setup.skyBottom = camera->skyBottom;
        setup.fogStart = camera->fogStart;
        setup.fogEnd = camera->fogEnd;
    }
    if (const Light* light = MainLight()) {
        setup.lightDirection = light->Direction();
        setup.lightColor = light->color;
        setup.lightIntensity = light->intensity;
        setup.ambient = light->ambient;
    } else {
        // The default intensity is 1, so it has to be cleared to leave only the ambient light.
        setup.lightIntensity = 0.0f;
    }
    return setup;
}

void RenderWorld::Collect(const Mesh* mesh, const Material* material, const glm::mat4& model,
                          const Bounds& bounds) {
    if (!frustum.Intersects(bounds) || LostInFog(bounds)) {
        return;
    }
    // Depth is taken at the centre of the bounds, so a large transparent item sorts by its middle,
    // not its nearest part.
    const DrawItem item{mesh, material, model, glm::dot(bounds.center - viewOrigin, viewForward)};
    (material->IsTransparent() ? transparent : opaque).push_back(item);
}

// Past the fog's end a mesh takes the fog colour, which is also the background below the
// horizon, and whatever lies behind it is deeper still and as wholly fogged: drawn, it would
// change no pixel. Only below the camera's height, though: above the horizon the sky shows.
bool RenderWorld::LostInFog(const Bounds& bounds) const {
    // The nearest point decides, not the centre: with the fog ending at 180, a box centred at 190
    // that reaches 15 toward the camera starts at 175 and is still drawn. The top of the box must
    // also be below the camera.
    return NearestAlongView(bounds) >= fullFogDepth &&
           bounds.center.y + bounds.extents.y < viewOrigin.y;
}

float RenderWorld::NearestAlongView(const Bounds& bounds) const {
    // The centre's depth less the box's half size measured along the view. Looking along (0.6, 0,
    // 0.8), a box with extents of 1 reaches 0.6 + 0.8 = 1.4 nearer than its centre. The result is
    // negative when the box reaches behind the camera.
    return glm::dot(bounds.center - viewOrigin, viewForward) -
           glm::dot(glm::abs(viewForward), bounds.extents);
}

const Mesh* RenderWorld::ForDistance(const Mesh& mesh, const glm::mat4& model,
                                     const Bounds& bounds) const {
    if (!mesh.distant || mesh.distant->triangles.empty()) {
        return &mesh;
    }
    // Behind or at the camera nothing is far.
    const float nearest = NearestAlongView(bounds);
    const glm::mat3 linear(model);
    // The longest axis counts, so under uneven scaling the error is judged by its most stretched
    // direction, which favours the full mesh.
    const float scale =
        std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    const float pixels = mesh.distantError * scale * pixelsPerUnit;
    return nearest > 0.0f && pixels <= DISTANT_PIXELS * nearest ? mesh.distant.get() : &mesh;
}

void RenderWorld::CollectItems(const Camera& camera, const FrameSetup& setup) {
    // These members are set before any visit below, because Collect, LostInFog and ForDistance
    // read them.
    frustum = Frustum::FromViewProjection(setup.projection * setup.view);
    viewOrigin = setup.cameraPosition;
    viewForward = camera.transform().Forward();
    // Clip space spans 2 units over the screen's height, hence the half. With 1280 rows and a 90
    // degree vertical field of view, projection[1][1] is 1 and the result 640.
    pixelsPerUnit = 0.5f * static_cast<float>(screenSize.y) * setup.projection[1][1];
    // A fog range that is empty or reversed gives infinity, which no depth reaches, so nothing is
    // culled for fog.
    fullFogDepth =
        setup.fogEnd > setup.fogStart ? setup.fogEnd : std::numeric_limits<float>::infinity();
    const Transform& eye = camera.transform();

    renderers.ForEach([&](MeshRenderer& renderer) {
        Mesh* mesh = renderer.mesh.get();
        const Material* material = renderer.material.get();
        if (!renderer.isActiveAndEnabled() || !mesh || !material) {
            return;
        }
        // Refreshed before its triangles and bounds are read.
        mesh->Refresh();
        if (mesh->triangles.empty()) {
            return;
        }
        const glm::mat4 model = renderer.DrawMatrix(&camera);
        const Bounds bounds = TransformBounds(mesh->LocalBounds(), model);
        Collect(ForDistance(*mesh, model, bounds), material, model, bounds);
    });
    particles.ForEach([&](ParticleSystem& system) {
        // The count also guards the mesh dereferenced below: only Play adds particles, and it
        // makes the mesh first.
        if (!system.isActiveAndEnabled() || system.AliveCount() == 0) {
            return;
        }
        // The bounds read below depend on this rebuild, so a burst is built even when it then
        // turns out to be out of view.
        system.BuildMesh(eye.Right(), eye.Up());
        const Mesh& mesh = *system.GetMesh();
        // Particles are built in world space.
        Collect(&mesh, system.GetMaterial().get(), glm::mat4(1.0f), mesh.LocalBounds());
    });
    texts.ForEach([&](TextMesh& text) {
        if (!text.isActiveAndEnabled()) {
            return;
        }
        text.Refresh();
        const Mesh& mesh = *text.GetMesh();
        if (mesh.triangles.empty()) {
            return;
        }
        const glm::mat4 model = camera.FacingMatrix(text.transform());
        Collect(&mesh, text.GetMaterial().get(), model, TransformBounds(mesh.LocalBounds(), model));
    });
}

void RenderWorld::Submit(RenderBackend& backend) {
    // Far to near; std::sort keeps steady frames free of allocation (stable_sort would not).
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    for (const DrawItem& item : opaque) {
        backend.DrawMesh(item);
    }
    for (const DrawItem& item : transparent) {
        backend.DrawMesh(item);
    }
    // Counts mesh items only; what the overlays draw is not included.
    lastDrawCount = opaque.size() + transparent.size();
}

void RenderWorld::Draw(RenderBackend& backend) {
    // Cleared even when there is no camera, so that Submit then draws nothing instead of the
    // previous frame's items.
    opaque.clear();
    transparent.clear();
    const Camera* camera = MainCamera();
    FrameSetup setup = MakeSetup(camera);
    for (const Overlay* overlay : overlays) {
        // Each overlay counts from the bottom edge, so the largest answer holds, not the sum: 100
        // and 300 rows cover 300. It has to be known before BeginFrame receives the setup.
        setup.coveredBottomRows =
            std::max(setup.coveredBottomRows, overlay->CoveredBottomRows(screenSize));
    }
    backend.BeginFrame(setup);
    if (camera) {
        CollectItems(*camera, setup);
    }
    Submit(backend);
    for (Overlay* overlay : overlays) {
        overlay->DrawOverlay(backend);
    }
    backend.EndFrame();
}

}  // namespace engine
