// Geometry of partly filled images.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A point of the rectangle given in [-1, 1] on both axes (y up), with its texture point.
Vertex2D Corner(const UiRect& rect, glm::vec2 unit, const Color& color) {
    const glm::vec2 fraction = (unit + 1.0f) * 0.5f;
    return {rect.At(fraction), {fraction.x, 1.0f - fraction.y}, color};
}

// Where a ray from the centre at `degrees` leaves the square [-1, 1]^2.
glm::vec2 EdgePoint(float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const glm::vec2 d{std::cos(radians), std::sin(radians)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

float StartAngle(RadialOrigin origin) {
    switch (origin) {
        case RadialOrigin::Bottom:
            return 270.0f;
        case RadialOrigin::Right:
            return 0.0f;
        case RadialOrigin::Top:
            return 90.0f;
        case RadialOrigin::Left:
            return 180.0f;
    }
    return 90.0f;
}

}  // namespace

void BuildHorizontalFill(const UiRect& rect, float amount, HorizontalOrigin origin,
                         const Color& color, std::vector<Vertex2D>& out) {
    const float fill = Clamp01(amount);
    if (fill <= 0.0f) {
        return;
    }
    UiRect shown = rect;
    float uLeft = 0.0f;
    float uRight = 1.0f;
    const float width = rect.Size().x * fill;
    if (origin == HorizontalOrigin::Left) {
        shown.max.x = rect.min.x + width;
        uRight = fill;
    } else {
        shown.min.x = rect.max.x - width;
        uLeft = 1.0f - fill;
    }
    AddQuad(out, shown, {uLeft, 0.0f}, {uRight, 1.0f}, color);
}

// A fan from the centre through the sector's start point, every rectangle corner the sweep
// passes, and its end point.
void BuildRadialFill(const UiRect& rect, float amount, RadialOrigin origin, bool clockwise,
                     const Color& color, std::vector<Vertex2D>& out) {
    const float fill = Clamp01(amount);
    if (fill <= 0.0f) {
        return;
    }
    const float start = StartAngle(origin);
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = fill * 360.0f;

    // Sweep progress (degrees from the start) of each corner the sector reaches.
    std::array<float, 4> corners{};
    std::size_t count = 0;
    for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float progress = std::fmod(direction * (corner - start) + 720.0f, 360.0f);
        if (progress >= sweep) {
            continue;
        }
        // Kept in sweep order (at most four, so a plain insertion).
        std::size_t at = count++;
        for (; at > 0 && corners[at - 1] > progress; --at) {
            corners[at] = corners[at - 1];
        }
        corners[at] = progress;
    }

    std::array<glm::vec2, 6> rim{};
    std::size_t points = 0;
    rim[points++] = EdgePoint(start);
    for (std::size_t i = 0; i < count; ++i) {
        rim[points++] = EdgePoint(start + direction * corners[i]);
    }
    rim[points++] = EdgePoint(start + direction * sweep);

    const Vertex2D centre = Corner(rect, {0, 0}, color);
    for (std::size_t i = 0; i + 1 < points; ++i) {
        out.insert(out.end(),
                   {centre, Corner(rect, rim[i], color), Corner(rect, rim[i + 1], color)});
    }
}

}  // namespace engine
