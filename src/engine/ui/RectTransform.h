#pragma once
// RectTransform: where a widget's object sits inside its parent's rectangle, in canvas units.
//
// As in the usual UI layout model: the anchors are points of the parent rectangle given as
// fractions (0, 0 = its bottom left, 1, 1 = its top right). With both anchors on one point the
// rectangle is `sizeDelta` large and its pivot sits `anchoredPosition` away from that point;
// with anchors spread apart the rectangle stretches with the parent, and `sizeDelta` is how much
// larger than the anchored area it is. The pivot (a fraction of the own rectangle) is the point
// that `anchoredPosition` places and that the scale turns around.
//
// The object's Transform supplies its local scale (x and y) and its turn about the axis out of the
// screen (z), both applied about the pivot to the rectangle and everything under it; its
// position and other turns are not used. An object under a canvas without a RectTransform
// fills its parent's rectangle.
//
// `alpha` fades the object's widgets and everything below it (animators fade it); at 0 nothing
// of it can be hit by the pointer.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform final : public ComponentT<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    float alpha = 1.0f;

    void Fields(FieldVisitor& v) override;

    // Anchors both corners at one point of the parent, with the pivot at the same point:
    // Place({0.5f, 1}, {0, -40}, {300, 80}) hangs a 300x80 box 40 units below the top centre.
    RectTransform& Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Fills the parent, inset by `inset` on every side.
    RectTransform& Stretch(float inset = 0.0f);

    // This rectangle inside the given parent rectangle (both in the same units).
    [[nodiscard]] UiRect Resolve(const UiRect& parent) const;
};

}  // namespace engine
