/*
 * Works out a rectangle from its parent's through anchors, pivot and size, with two shortcuts that
 * set those fields together.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("alpha", alpha, FieldRange{0, 1});
}

RectTransform& RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // sizeDelta is added to the anchored area, so the insets of both sides come off: inset 10 in a
    // 200-wide parent leaves 180, from 10 to 190.
    sizeDelta = glm::vec2(-2.0f * inset);
    return *this;
}

UiRect RectTransform::Resolve(const UiRect& parent) const {
    const glm::vec2 low = parent.At(anchorMin);
    const glm::vec2 high = parent.At(anchorMax);
    const glm::vec2 size = high - low + sizeDelta;
    // The pivot fraction applies to the anchored area here and to the own size below. Anchors and
    // pivot (0.5, 1), position (0, -40) and size 300x80 in an 800x600 parent give the point (400,
    // 560), so min is (250, 480).
    const glm::vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

}  // namespace engine
