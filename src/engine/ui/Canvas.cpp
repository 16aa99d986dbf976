/*
 * Lays out a tree of objects in reference units, maps it to pixels and draws it in texture
 * batches. Walk is the base for drawing, hit tests, ScreenRect and CoveredBottomRows, so all four
 * agree on order and placement. It passes rectangle, matrix and alpha from parent to child through
 * VisitTree. Positions stay y up until Flush turns them over for the backend.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWorld.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Scale by `k` and turn by `radians` about `pivot`, in the units of the parent's mapping.
glm::mat3 About(glm::vec2 pivot, glm::vec2 k, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Columns: glm matrices are column-major.
    const glm::mat3 turnScale{glm::vec3(c * k.x, s * k.x, 0), glm::vec3(-s * k.y, c * k.y, 0),
                              glm::vec3(0, 0, 1)};
    const glm::mat3 toPivot{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(pivot, 1)};
    const glm::mat3 fromPivot{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(-pivot, 1)};
    // Read from right to left: move the pivot to the origin, scale, turn, move back. With pivot
    // (100, 50), scale 2 and no turn, (110, 50) goes to (120, 50).
    return toPivot * turnScale * fromPivot;
}

// The turn of an object about the axis out of the screen, from where its x axis points.
float ScreenTurn(const Transform& transform) {
    // A quarter turn about z sends the x axis to (0, 1, 0), and atan2 then gives half of pi.
    const glm::vec3 x = transform.LocalRotation() * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// Visits a parent before its children, which makes the visiting order the draw order. An inactive
// object ends its whole branch, and so does a nested Canvas, enabled or not; `root` exempts the
// canvas the walk began at.
void VisitTree(GameObject& object, const UiRect& parentRect, const glm::mat3& parentMap,
               float parentAlpha, bool root, const std::function<void(const UiNode&)>& visit) {
    if (!object.activeSelf() || (!root && object.GetComponent<Canvas>() != nullptr)) {
        return;
    }
    // The root takes the whole canvas rectangle; its own RectTransform, scale and turn are not
    // used.
    const RectTransform* layout = root ? nullptr : object.GetComponent<RectTransform>();
    const UiRect rect = layout ? layout->Resolve(parentRect) : parentRect;
    glm::mat3 map = parentMap;
    float alpha = parentAlpha;
    if (!root) {
        const glm::vec2 pivot = rect.At(layout ? layout->pivot : glm::vec2(0.5f));
        const Transform& transform = object.transform();
        // The object's own scale and turn apply first, then the parent's mapping. Rectangles stay
        // unscaled, so children lay out against the parent's plain size and inherit its scale
        // through the matrix.
        map = parentMap * About(pivot, glm::vec2(transform.LocalScale()), ScreenTurn(transform));
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Nodes at alpha 0 are still
        // visited, so callers that care must check.
        alpha *= layout ? layout->alpha : 1.0f;
    }
    visit(UiNode{&object, rect, map, alpha});
    for (Transform* child : object.transform().Children()) {
        VisitTree(child->gameObject(), rect, map, alpha, false, visit);
    }
}

Button* EnabledButton(const GameObject& object) {
    Button* button = object.GetComponent<Button>();
    return button && button->enabled() ? button : nullptr;
}

// What a node's widgets are tinted by: its button's state, and the alphas above it.
Color NodeTint(const UiNode& node) {
    Color tint{1, 1, 1, 1};
    if (const Button* button = EnabledButton(*node.object)) {
        tint = button->Tint();
    }
    // Only the button on the same object tints; the group alpha comes from the whole chain. A
    // disabled colour with alpha 0.5 in a group at 0.5 gives 0.25.
    tint.a *= node.alpha;
    return tint;
}

// Neither turned nor slanted: the drawn rectangle is its upright bounds.
bool Upright(const UiNode& node) {
    // The off-diagonal terms must be exactly zero. A quarter turn fails too, although its outline
    // is upright, so the test errs towards reporting less cover.
    return node.toScreen[0][1] == 0.0f && node.toScreen[1][0] == 0.0f;
}

}  // namespace

bool UiNode::Contains(glm::vec2 screenPoint) const {
    const float det = glm::determinant(toScreen);
    // A scale of 0 on either axis leaves a matrix without an inverse.
    if (std::abs(det) < 1e-12f) {
        return false;  // scaled to nothing
    }
    // The point is taken back to canvas units, where the rectangle is upright, so turned objects
    // are tested by their true outline and not their bounds.
    return rect.Contains(glm::vec2(glm::inverse(toScreen) * glm::vec3(screenPoint, 1)));
}

UiRect UiNode::ScreenBounds() const {
    // All four corners are needed, as a turn can make any of them the outermost: a 100 pixel
    // square turned by 45 degrees has bounds about 141 wide.
    const glm::vec2 corners[] = {ToScreen(rect.min), ToScreen(rect.max),
                                 ToScreen({rect.min.x, rect.max.y}),
                                 ToScreen({rect.max.x, rect.min.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2 corner : corners) {
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

bool CatchesPointer(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->enabled()) {
            continue;
        }
        // `interactable` is not asked, so a button that cannot be clicked still blocks what lies
        // beneath it.
        if (ComponentAs<Button>(component.get())) {
            return true;
        }
        if (const auto* widget = dynamic_cast<const Widget*>(component.get())) {
            if (widget->raycastTarget) {
                return true;
            }
        }
    }
    return false;
}

float Canvas::ScaleFor(glm::ivec2 screen) {
    // At least one pixel each way, so the scale is never 0 and SizeFor can divide by it.
    const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.0f));
    return std::min(size.x / REFERENCE_SIZE.x, size.y / REFERENCE_SIZE.y);
}

glm::vec2 Canvas::SizeFor(glm::ivec2 screen) {
    // For 1080x2400 the scale is min(1.5, 1.875) = 1.5, which gives a canvas of 720x1600 units.
    return glm::max(glm::vec2(screen), glm::vec2(1.0f)) / ScaleFor(screen);
}

bool Canvas::IsPointerOverWidget() {
    World& world = World::Current();
    return world.Service<UiWorld>().HitTest(world) != nullptr;
}

bool Canvas::PressBeganOverWidget() {
    return World::Current().Service<UiWorld>().PressBeganOverWidget(World::Current());
}

void Canvas::OnEnable() {
    // Two registrations: RenderWorld for drawing and UiWorld for the pointer. OnDisable must undo
    // both.
    RenderWorld::Of(*this).AddOverlay(*this);
    gameObject().world().Service<UiWorld>().Add(*this);
}

void Canvas::OnDisable() {
    RenderWorld::Of(*this).RemoveOverlay(*this);
    gameObject().world().Service<UiWorld>().Remove(*this);
}

void Canvas::Update() {
    // Each enabled canvas makes this call on its world's service, so ProcessPointer has to bear
    // several calls in one frame.
    gameObject().world().Service<UiWorld>().ProcessPointer(gameObject().world());
}

glm::ivec2 Canvas::ScreenSize() const {
    return RenderWorld::Of(*this).ScreenSize();
}

void Canvas::Walk(glm::ivec2 screen, const std::function<void(const UiNode&)>& visit) const {
    const float scale = ScaleFor(screen);
    const UiRect whole{{0.0f, 0.0f}, SizeFor(screen)};
    const glm::mat3 toPixels{glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1)};
    VisitTree(gameObject(), whole, toPixels, 1.0f, true, visit);
}

GameObject* Canvas::HitTest(glm::vec2 point, glm::ivec2 screen) const {
    GameObject* top = nullptr;
    Walk(screen, [&](const UiNode& node) {
        if (node.alpha > 0.0f && CatchesPointer(*node.object) && node.Contains(point)) {
            // Later nodes are drawn on top, so the last match overwrites earlier ones and the walk
            // must run to its end.
            top = node.object;
        }
    });
    return top;
}

std::optional<UiRect> Canvas::ScreenRect(const GameObject& object, glm::ivec2 screen) const {
    std::optional<UiRect> found;
    Walk(screen, [&](const UiNode& node) {
        if (node.object == &object) {
            // Alpha is not checked here: a fully faded object still has a rectangle, while an
            // inactive one gives none.
            found = node.ScreenBounds();
        }
    });
    return found;
}

void Canvas::Flush(RenderBackend& backend, int screenHeight) {
    if (batch.empty()) {
        return;
    }
    // The backend counts pixels from the top.
    for (Vertex2D& v : batch) {
        // At height 1280, y = 1280 becomes 0. Clearing the batch after the draw keeps a vertex
        // from being flipped twice.
        v.position.y = float(screenHeight) - v.position.y;
    }
    backend.Draw2D(batchTexture, batch);
    batch.clear();
}

int Canvas::CoveredBottomRows(glm::ivec2 screen) const {
    float covered = 0.0f;
    Walk(screen, [&](const UiNode& node) {
        if (node.alpha < 1.0f || !Upright(node)) {
            return;
        }
        const UiRect bounds = node.ScreenBounds();
        // Cover must span the full width and reach the bottom edge. Each accepted strip starts at
        // or below row 0, so the tallest contains the others and a maximum is enough; a strip
        // resting on top of another is not added.
        if (bounds.min.x > 0.0f || bounds.max.x < float(screen.x) || bounds.min.y > 0.0f) {
            return;  // not a strip across the bottom
        }
        const Color tint = NodeTint(node);
        for (const auto& component : node.object->Components()) {
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            if (widget && widget->enabled() && widget->CoversRect(tint)) {
                covered = std::max(covered, bounds.max.y);
            }
        }
    });
    // Only rows wholly inside: a row whose middle the edge passes is drawn as before.
    return std::clamp(static_cast<int>(std::floor(covered)), 0, std::max(screen.y, 0));
}

void Canvas::DrawOverlay(RenderBackend& backend) {
    // The visitor captures `this` only, so std::function keeps it without a heap allocation.
    drawBackend = &backend;
    drawScreen = backend.DrawableSize();
    batch.clear();
    batchTexture = nullptr;
    Walk(drawScreen, [this](const UiNode& node) {
        if (node.alpha <= 0.0f) {
            return;
        }
        const WidgetPaint paint{node.rect, NodeTint(node)};
        for (const auto& component : node.object->Components()) {
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            if (!widget || !widget->enabled()) {
                continue;
            }
            const Texture* texture = widget->DrawTexture();
            // Only neighbours in draw order share a batch: textures A, A, B, A take three draws.
            // Grouping all of A together would change what overlaps what.
            if (texture != batchTexture) {
                Flush(*drawBackend, drawScreen.y);
                batchTexture = texture;
            }
            // Build appends in canvas units, so only the new vertices are mapped; those before
            // `first` are already in pixels.
            const std::size_t first = batch.size();
            widget->Build(paint, batch);
            for (std::size_t i = first; i < batch.size(); ++i) {
                batch[i].position = node.ToScreen(batch[i].position);
            }
        }
    });
    // The last batch has no texture change after it to send it.
    Flush(backend, drawScreen.y);
    drawBackend = nullptr;
}

}  // namespace engine
