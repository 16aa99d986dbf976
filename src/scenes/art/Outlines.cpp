/*
 * Computes closed 2D outlines as point lists and cuts polygons into index triples by ear clipping.
 * The curved shapes place their points with OnCircle at stepped angles. CircleOutline and
 * StarOutline step through rising angles and so already run counter-clockwise, while the other
 * shapes end in MakeCounterClockwise, which tests the sign of SignedArea. Triangulate depends on
 * that winding to tell a convex corner from a hollow one, and WithoutStraightCorners has to run
 * before it. Nothing is shared between calls.
 */
#include "scenes/art/Outlines.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace game::art {
namespace {

// Twice the signed area of triangle o, a, b: positive when the path o, a, b turns left, near zero
// when the three lie on one line or two of them coincide.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the area below which three points count as one line: outlines are about a unit across,
// and rounding leaves collinear points (an inner circle touching a chord) a hair off the line.
constexpr float FLAT = 1e-6f;

// Inside or on the edge: an ear with another corner on its edge would leave a T-junction.
bool Inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Needs a, b, c in counter-clockwise order, so that an inner point lies to the left of all
    // three edges.
    return Cross(a, b, p) > -FLAT && Cross(b, c, p) > -FLAT && Cross(c, a, p) > -FLAT;
}

glm::vec2 OnCircle(float radius, float radians, glm::vec2 center = glm::vec2(0.0f)) {
    return center + radius * glm::vec2(std::cos(radians), std::sin(radians));
}

void MakeCounterClockwise(std::vector<glm::vec2>& outline) {
    // Reversing keeps the shape and flips only the winding, but the first point becomes the last.
    if (SignedArea(outline) < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
}

}  // namespace

float SignedArea(std::span<const glm::vec2> outline) {
    float twice = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % outline.size()];
        // Shoelace sum, with the modulo closing the last edge. The unit square from (0,0)
        // counter-clockwise adds 0, 1, 1 and 0, so twice is 2 and the area 1.
        twice += p.x * q.y - q.x * p.y;
    }
    return twice * 0.5f;
}

std::vector<glm::vec2> WithoutStraightCorners(std::span<const glm::vec2> outline) {
    std::vector<glm::vec2> out(outline.begin(), outline.end());
    bool removed = true;
    // Removing a point gives its neighbours a new line to be tested against, so passes repeat
    // until one removes nothing. Three points are always left standing, even when they are
    // collinear.
    while (removed && out.size() > 3) {
        removed = false;
        for (size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const glm::vec2 prev = out[(i + out.size() - 1) % out.size()];
            const glm::vec2 next = out[(i + 1) % out.size()];
            if (std::abs(Cross(prev, out[i], next)) <= FLAT) {
                // The next point slides into slot i and the loop steps over it; the following pass
                // tests it.
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return out;
}

std::vector<std::array<uint32_t, 3>> Triangulate(std::span<const glm::vec2> outline) {
    std::vector<std::array<uint32_t, 3>> result;
    // Indices of the corners not yet clipped, still in outline order. Each clip removes one, so n
    // corners give n - 2 triangles, and fewer than three give none.
    std::vector<uint32_t> left(outline.size());
    for (uint32_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    size_t i = 0;
    // Corners rejected in a row since the last clip; above n, every remaining corner has been
    // tried.
    size_t misses = 0;
    while (left.size() > 3) {
        const size_t n = left.size();
        const uint32_t a = left[(i + n - 1) % n];
        const uint32_t b = left[i % n];
        const uint32_t c = left[(i + 1) % n];
        // Only a left turn can be an ear; a hollow corner's triangle would lie outside the
        // polygon.
        bool ear = Cross(outline[a], outline[b], outline[c]) > FLAT;
        for (size_t k = 0; ear && k < n; ++k) {
            const uint32_t p = left[k];
            // The triangle's own corners lie on its edges and would count as inside, so they are
            // skipped.
            ear = p == a || p == b || p == c ||
                  !Inside(outline[p], outline[a], outline[b], outline[c]);
        }
        // NOTE: a polygon with no ear left is degenerate (collinear runs); clipping anyway ends
        // the loop and only loses slivers without area.
        if (ear || misses > n) {
            result.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
        } else {
            ++i;
            ++misses;
        }
        // After a clip, i already points at the corner that followed; the modulo brings it back to
        // 0 when the last slot was erased or passed.
        i %= left.size();
    }
    if (left.size() == 3) {
        result.push_back({left[0], left[1], left[2]});
    }
    return result;
}

std::vector<glm::vec2> CircleOutline(float radius, int segments, glm::vec2 center) {
    std::vector<glm::vec2> out;
    // Stops before a full turn, since a point at i == segments would repeat the first one.
    for (int i = 0; i < segments; ++i) {
        out.push_back(OnCircle(
            radius, glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments),
            center));
    }
    return out;
}

std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are half a point's spacing apart: five points give ten corners 36 degrees apart,
        // starting at 90.
        const float angle = glm::half_pi<float>() +
                            glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        out.push_back(OnCircle(i % 2 == 0 ? outerRadius : innerRadius, angle));
    }
    return out;
}

// The classic heart curve, 32 units wide before scaling.
std::vector<glm::vec2> HeartOutline(float size, int segments) {
    std::vector<glm::vec2> out;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < segments; ++i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(t);
        const glm::vec2 p(16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                                 2.0f * std::cos(3 * t) - std::cos(4 * t));
        out.push_back(p);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 middle = (lo + hi) * 0.5f;
    for (auto& p : out) {
        // Both axes are scaled by the width alone, which keeps the proportions; the height follows
        // from the curve.
        p = (p - middle) * (size / (hi.x - lo.x));
    }
    MakeCounterClockwise(out);
    return out;
}

std::vector<glm::vec2> ArcBandOutline(float innerRadius, float outerRadius, float fromDegrees,
                                      float toDegrees, int segments, glm::vec2 center) {
    std::vector<glm::vec2> out;
    const float from = glm::radians(fromDegrees);
    const float to = glm::radians(toDegrees);
    for (int i = 0; i <= segments; ++i) {
        out.push_back(
            OnCircle(outerRadius, from + (to - from) * static_cast<float>(i) / segments, center));
    }
    // Walks back along the inner circle so that the edges between the arcs form the band's two
    // ends without crossing.
    for (int i = segments; i >= 0; --i) {
        out.push_back(
            OnCircle(innerRadius, from + (to - from) * static_cast<float>(i) / segments, center));
    }
    MakeCounterClockwise(out);
    return out;
}

std::vector<glm::vec2> HorseshoeOutline(float innerRadius, float outerRadius, float legLength,
                                        int segments) {
    // Starts at the outer top of the left leg, follows the lower half circle from 180 to 360
    // degrees, and returns along the inside. The closing edge is the left leg's tip.
    std::vector<glm::vec2> out{{-outerRadius, legLength}};
    for (int i = 0; i <= segments; ++i) {
        out.push_back(
            OnCircle(outerRadius, glm::pi<float>() * (1.0f + static_cast<float>(i) / segments)));
    }
    out.push_back({outerRadius, legLength});
    out.push_back({innerRadius, legLength});
    for (int i = segments; i >= 0; --i) {
        out.push_back(
            OnCircle(innerRadius, glm::pi<float>() * (1.0f + static_cast<float>(i) / segments)));
    }
    out.push_back({-innerRadius, legLength});
    MakeCounterClockwise(out);
    return out;
}

std::vector<glm::vec2> SawOutline(int teeth, float outerRadius, float rootRadius) {
    std::vector<glm::vec2> out;
    const float step = glm::two_pi<float>() / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        const float base = step * static_cast<float>(i);
        // Three points per tooth: a nearly flat root up to 45% of the step, a slope up to the tip
        // at 80%, then a steeper drop to the next root. The uneven split gives the hook.
        out.push_back(OnCircle(rootRadius, base));
        out.push_back(OnCircle(rootRadius * 1.02f, base + step * 0.45f));
        out.push_back(OnCircle(outerRadius, base + step * 0.8f));
    }
    MakeCounterClockwise(out);
    return out;
}

}  // namespace game::art
