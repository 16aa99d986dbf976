/*
 * Checks the triangles that show part of a rectangle, filled either sideways or by a sweep about
 * its centre. The builders write plain vertex lists, three per triangle, and Area and Covers judge
 * those lists by the shape they cover, so most checks do not depend on how it is cut up. Positions
 * have y up while the texture's v runs down. The last test does depend on vertex order: it takes
 * the final vertex as the end of the sweep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"

namespace {

using engine::BuildHorizontalFill;
using engine::BuildRadialFill;
using engine::HorizontalOrigin;
using engine::RadialOrigin;
using engine::UiRect;
using engine::Vertex2D;

// The sides differ, so mixing up width and height changes the results.
const UiRect RECT{{100, 200}, {300, 600}};  // 200 x 400, centre (200, 400)
const engine::Color WHITE{1, 1, 1, 1};

// Sums half the absolute cross product of two edges for each triangle. Winding does not matter,
// but overlapping triangles count twice, so an overlap shows up as too much area.
float Area(const std::vector<Vertex2D>& triangles) {
    float area = 0.0f;
    // Adding to i rather than subtracting from size() keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i].position;
        const glm::vec2 b = triangles[i + 1].position;
        const glm::vec2 c = triangles[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// A point is inside when it lies on the same side of all three edges. Both signs are accepted, so
// either winding works, and zero counts as inside, so points on an edge are covered. Sample points
// should therefore keep away from the borders between regions.
bool Covers(const std::vector<Vertex2D>& triangles, glm::vec2 p) {
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const float d1 = side(triangles[i].position, triangles[i + 1].position, p);
        const float d2 = side(triangles[i + 1].position, triangles[i + 2].position, p);
        const float d3 = side(triangles[i + 2].position, triangles[i].position, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
            return true;
        }
    }
    return false;
}

TEST(ImageFill, HorizontalShowsThatShareOfTheWidthFromItsOrigin) {
    struct Case {
        float amount;
        HorizontalOrigin origin;
        float minX, maxX, uMin, uMax;
    };
    // A fill cuts the texture rather than squeezing it: a quarter from the right keeps 50 of the
    // 200 units, from x = 250, and the matching u range from 0.75 to 1.
    const Case cases[] = {
        {1.0f, HorizontalOrigin::Left, 100, 300, 0, 1},
        {0.25f, HorizontalOrigin::Left, 100, 150, 0, 0.25f},
        {0.25f, HorizontalOrigin::Right, 250, 300, 0.75f, 1},
        {1.5f, HorizontalOrigin::Left, 100, 300, 0, 1},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " from " << int(c.origin));
        std::vector<Vertex2D> out;
        BuildHorizontalFill(RECT, c.amount, c.origin, WHITE, out);
        ASSERT_EQ(out.size(), 6u);
        // Starts with the limits reversed, so the first vertex replaces all of them.
        glm::vec2 low{1e9f}, high{-1e9f}, uvLow{1e9f}, uvHigh{-1e9f};
        for (const Vertex2D& v : out) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            uvLow = glm::min(uvLow, v.uv);
            uvHigh = glm::max(uvHigh, v.uv);
        }
        EXPECT_FLOAT_EQ(low.x, c.minX);
        EXPECT_FLOAT_EQ(high.x, c.maxX);
        EXPECT_FLOAT_EQ(low.y, 200);
        EXPECT_FLOAT_EQ(high.y, 600);
        EXPECT_FLOAT_EQ(uvLow.x, c.uMin);
        EXPECT_FLOAT_EQ(uvHigh.x, c.uMax);
        // The limits alone would also fit a shape with a hole or an overlap; the area rules that
        // out, with 50 * 400 = 20000 for a quarter.
        EXPECT_FLOAT_EQ(Area(out), (c.maxX - c.minX) * 400);
    }
    // Nothing to show means no vertices at all, not a quad of zero width.
    for (float empty : {0.0f, -1.0f}) {
        std::vector<Vertex2D> out;
        BuildHorizontalFill(RECT, empty, HorizontalOrigin::Left, WHITE, out);
        EXPECT_TRUE(out.empty());
    }
}

TEST(ImageFill, RadialCoversItsShareOfTheRectangleAtEveryEighth) {
    const float whole = 200.0f * 400.0f;
    // Eighths end at the corners and the middles of the sides. Angles are measured on a square
    // stretched to the rectangle, so each eighth is a triangle of equal area, 100 * 200 / 2 =
    // 10000.
    for (int eighths = 0; eighths <= 8; ++eighths) {
        for (RadialOrigin origin :
             {RadialOrigin::Top, RadialOrigin::Right, RadialOrigin::Bottom, RadialOrigin::Left}) {
            for (bool clockwise : {true, false}) {
                SCOPED_TRACE(testing::Message() << eighths << "/8 from " << int(origin)
                                                << (clockwise ? " clockwise" : " anticlockwise"));
                std::vector<Vertex2D> out;
                BuildRadialFill(RECT, eighths / 8.0f, origin, clockwise, WHITE, out);
                EXPECT_NEAR(Area(out), whole * eighths / 8.0f, 1.0f);
                // Area skips an incomplete last triangle, so leftover vertices have to be caught
                // here.
                EXPECT_EQ(out.size() % 3, 0u);
            }
        }
    }
}

TEST(ImageFill, RadialSweepsFromItsOriginInItsDirection) {
    // A quarter from the top, clockwise: the top-right quarter of the rectangle.
    std::vector<Vertex2D> cw;
    BuildRadialFill(RECT, 0.25f, RadialOrigin::Top, true, WHITE, cw);
    // The sample points are the centres of the four quarters; y = 500 is in the upper half.
    EXPECT_TRUE(Covers(cw, {250, 500}));
    EXPECT_FALSE(Covers(cw, {150, 500}));
    EXPECT_FALSE(Covers(cw, {250, 300}));

    std::vector<Vertex2D> ccw;
    BuildRadialFill(RECT, 0.25f, RadialOrigin::Top, false, WHITE, ccw);
    EXPECT_TRUE(Covers(ccw, {150, 500}));
    EXPECT_FALSE(Covers(ccw, {250, 500}));

    // Three quarters from the bottom, clockwise: everything but the bottom-right quarter.
    std::vector<Vertex2D> most;
    BuildRadialFill(RECT, 0.75f, RadialOrigin::Bottom, true, WHITE, most);
    // Clockwise from the bottom passes the left side first, then the top, then the right.
    EXPECT_TRUE(Covers(most, {150, 300}));
    EXPECT_TRUE(Covers(most, {150, 500}));
    EXPECT_TRUE(Covers(most, {250, 500}));
    EXPECT_FALSE(Covers(most, {250, 300}));

    // Texture points follow the positions: the centre samples the texture's middle, the
    // top-left corner its first texel.
    std::vector<Vertex2D> full;
    BuildRadialFill(RECT, 1.0f, RadialOrigin::Top, true, WHITE, full);
    for (const Vertex2D& v : full) {
        EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-5f);
        // The flip puts v = 0 at the top edge, y = 600, and v = 1 at the bottom, y = 200.
        EXPECT_NEAR(v.uv.y, 1.0f - (v.position.y - 200) / 400, 1e-5f);
    }
}

TEST(ImageFill, RadialEdgeOfAPartialFillLiesAtItsAngle) {
    // One sixth clockwise from the top ends 60 degrees round, measured on the square.
    std::vector<Vertex2D> out;
    BuildRadialFill(RECT, 1.0f / 6.0f, RadialOrigin::Top, true, WHITE, out);
    ASSERT_FALSE(out.empty());
    const glm::vec2 end = out.back().position;
    // Undoes the stretch by dividing by the half width 100 and the half height 200.
    const glm::vec2 unit{(end.x - 200) / 100, (end.y - 400) / 200};
    // atan2 counts anticlockwise from the right, so 60 degrees clockwise from the top reads as 90
    // - 60 = 30. The end point is about (300, 515.5).
    EXPECT_NEAR(std::atan2(unit.y, unit.x) * 180 / 3.14159265f, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(unit.x, 1.0f) << "on the right edge";
}

}  // namespace
