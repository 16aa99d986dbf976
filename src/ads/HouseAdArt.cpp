/*
 * Paints the house ads by appending coloured triangles to the vertex list the caller hands in.
 * Larger shapes are put together from Triangle, Quad and Ellipse, and each drawing is emitted from
 * back to front so that later shapes lie over earlier ones. Coordinates grow upward, and colours
 * are multiplied by the widget's tint, so fading the tint fades the whole drawing. Nothing is kept
 * between frames: hop, clouds, glints and coins all follow from time, so the same time, rectangle
 * and tint give the same picture.
 */
#include "ads/HouseAdArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Palette.h"

namespace game {
namespace {

using engine::Color;
using engine::Vertex2D;
using glm::vec2;

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// One hop of the advertised character, in seconds.
constexpr float HOP_PERIOD = 0.62f;
// Each stair further up the staircase is drawn this much smaller.
constexpr float DEPTH_SHRINK = 0.8f;

constexpr Color SKY_TOP = Color::FromHex(0x3F8EE8FF);
constexpr Color SKY_LOW = Color::FromHex(0xBFE4F8FF);
constexpr Color WATER_TOP = Color::FromHex(0x7ECBEFFF);
constexpr Color WATER_DEEP = Color::FromHex(0x1D68B4FF);
constexpr Color SUN = Color::FromHex(0xFFF3B0FF);
constexpr Color CLOUD = Color::FromHex(0xFFFFFFE6);
constexpr Color STAIR_TOP_A = Color::FromHex(0xFFE3B8FF);
constexpr Color STAIR_TOP_B = Color::FromHex(0xFFD08CFF);
constexpr Color STAIR_FRONT = Color::FromHex(0xE58F4CFF);
constexpr Color STAIR_EDGE = Color::FromHex(0xFFF4DEFF);
constexpr Color BODY = Color::FromHex(0xFF8A3DFF);
constexpr Color BODY_SHADE = Color::FromHex(0xE0631FFF);
constexpr Color BODY_SHINE = Color::FromHex(0xFFB27AFF);

// Multiplies channel by channel, alpha included: a white tint changes nothing, and a tint alpha of
// 0.5 halves the opacity.
Color Tint(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// Scales the alpha already there instead of replacing it: 0.8 applied to an alpha of 0.5 gives
// 0.4.
Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void Triangle(std::vector<Vertex2D>& out, vec2 a, vec2 b, vec2 c, const Color& color) {
    out.push_back({a, {0, 0}, color});
    out.push_back({b, {0, 0}, color});
    out.push_back({c, {0, 0}, color});
}

// Corners in turn around the quad.
void Quad(std::vector<Vertex2D>& out, vec2 a, vec2 b, vec2 c, vec2 d, const Color& color) {
    // The quad is split along the diagonal from a to c, so corners passed crosswise would overlap
    // instead of filling the shape.
    Triangle(out, a, b, c, color);
    Triangle(out, a, c, d, color);
}

// Only the corners carry the two colours; the shading in between comes from blending across each
// triangle.
void VerticalGradient(std::vector<Vertex2D>& out, vec2 min, vec2 max, const Color& top,
                      const Color& bottom) {
    const vec2 tl{min.x, max.y}, tr{max.x, max.y}, br{max.x, min.y}, bl{min.x, min.y};
    out.push_back({tl, {0, 0}, top});
    out.push_back({tr, {0, 0}, top});
    out.push_back({br, {0, 0}, bottom});
    out.push_back({tl, {0, 0}, top});
    out.push_back({br, {0, 0}, bottom});
    out.push_back({bl, {0, 0}, bottom});
}

// A fan of triangles around the centre, three vertices per segment. Small shapes pass fewer
// segments to keep the vertex list short, large ones more to stay round.
void Ellipse(std::vector<Vertex2D>& out, vec2 centre, vec2 radii, const Color& color,
             int segments = 28) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = TAU * float(i) / float(segments);
        const float a1 = TAU * float(i + 1) / float(segments);
        Triangle(out, centre, centre + radii * vec2(std::cos(a0), std::sin(a0)),
                 centre + radii * vec2(std::cos(a1), std::sin(a1)), color);
    }
}

// A floating stair seen from behind and above: its top face narrows away from the viewer, its
// front face drops below. `centre` is the middle of the top face's near edge.
void Stair(std::vector<Vertex2D>& out, vec2 centre, float width, float depth, float height,
           const Color& top, const Color& front, const Color& tint) {
    const float half = width * 0.5f;
    // The far edge is a tenth shorter than the near one, which gives the top face its perspective.
    const float farHalf = half * 0.9f;
    const vec2 nl{centre.x - half, centre.y}, nr{centre.x + half, centre.y};
    const vec2 fl{centre.x - farHalf, centre.y + depth}, fr{centre.x + farHalf, centre.y + depth};
    Quad(out, nl, nr, nr - vec2(0, height), nl - vec2(0, height), Tint(front, tint));
    Quad(out, nl, fl, fr, nr, Tint(top, tint));
    // A lit rim along the near edge.
    const float rim = std::max(1.0f, height * 0.12f);
    // The rim lies on the top face, so it has to come after it. It is at least one unit high so
    // that small, distant stairs keep a visible edge, and it takes over the top colour's alpha.
    Quad(out, nl, nl + vec2(0, rim), nr + vec2(0, rim), nr,
         Tint(WithAlpha(STAIR_EDGE, top.a), tint));
}

// The advertised character: a round-cornered cube with a face, squashed on landing.
void Character(std::vector<Vertex2D>& out, vec2 feet, float size, float squash, const Color& tint) {
    // Squashing widens the body by half of what it takes off the height: at 0.14 the cube is 1.07
    // times as wide and 0.86 times as high. The feet stay at feet.y, so only the top sinks.
    const float w = size * (1.0f + squash * 0.5f);
    const float h = size * (1.0f - squash);
    const vec2 min{feet.x - w * 0.5f, feet.y};
    const vec2 max{feet.x + w * 0.5f, feet.y + h};
    const float corner = size * 0.16f;
    // The body as a cross of two rectangles with rounded corners.
    Quad(out, {min.x + corner, min.y}, {max.x - corner, min.y}, {max.x - corner, max.y},
         {min.x + corner, max.y}, Tint(BODY, tint));
    Quad(out, {min.x, min.y + corner}, {max.x, min.y + corner}, {max.x, max.y - corner},
         {min.x, max.y - corner}, Tint(BODY, tint));
    // The corner circles are centred one radius in from both sides, so they touch the body's
    // outline exactly and fill the notches the two rectangles leave.
    for (vec2 c : {vec2(min.x + corner, min.y + corner), vec2(max.x - corner, min.y + corner),
                   vec2(min.x + corner, max.y - corner), vec2(max.x - corner, max.y - corner)}) {
        Ellipse(out, c, vec2(corner), Tint(BODY, tint), 10);
    }
    Quad(out, {min.x + corner, min.y}, {max.x - corner, min.y}, {max.x - corner, min.y + h * 0.22f},
         {min.x + corner, min.y + h * 0.22f}, Tint(BODY_SHADE, tint));
    Quad(out, {min.x + w * 0.18f, max.y - h * 0.16f}, {max.x - w * 0.45f, max.y - h * 0.16f},
         {max.x - w * 0.45f, max.y - h * 0.08f}, {min.x + w * 0.18f, max.y - h * 0.08f},
         Tint(BODY_SHINE, tint));
    // Eyes look up the staircase.
    const float eyeY = min.y + h * 0.62f;
    for (float side : {-1.0f, 1.0f}) {
        const vec2 eye{feet.x + side * w * 0.2f, eyeY};
        Ellipse(out, eye, vec2(size * 0.12f, size * 0.13f), Tint(art::palette::EYE_WHITE, tint),
                14);
        // The pupil sits 0.04 of the size above the eye's centre with a radius of 0.06, so it
        // reaches 0.10 up and stays inside the white, which reaches 0.13.
        Ellipse(out, eye + vec2(0, size * 0.04f), vec2(size * 0.06f),
                Tint(art::palette::EYE_DARK, tint), 10);
        Ellipse(out, {feet.x + side * w * 0.34f, min.y + h * 0.42f},
                vec2(size * 0.07f, size * 0.04f), Tint(WithAlpha(art::palette::CHEEK, 0.8f), tint),
                10);
    }
}

// A coin turning about its upright axis.
void Coin(std::vector<Vertex2D>& out, vec2 centre, float radius, float turn, const Color& tint) {
    // The cosine narrows the coin as it turns, and its absolute value makes both faces look alike.
    // Without the lower limit of 0.12 the coin would vanish whenever it is seen edge-on.
    const float squeeze = std::max(0.12f, std::abs(std::cos(turn)));
    Ellipse(out, centre, vec2(radius * squeeze, radius), Tint(art::palette::GOLD_DEEP, tint), 18);
    Ellipse(out, centre, vec2(radius * squeeze * 0.74f, radius * 0.74f),
            Tint(art::palette::GOLD, tint), 18);
    Ellipse(out, centre + vec2(-radius * squeeze * 0.2f, radius * 0.25f),
            vec2(radius * squeeze * 0.18f, radius * 0.2f), Tint(art::palette::GOLD_LIGHT, tint), 8);
}

void Cloud(std::vector<Vertex2D>& out, vec2 centre, float size, const Color& tint) {
    const Color c = Tint(CLOUD, tint);
    Ellipse(out, centre, vec2(size, size * 0.42f), c);
    Ellipse(out, centre + vec2(-size * 0.35f, size * 0.18f), vec2(size * 0.45f, size * 0.4f), c);
    Ellipse(out, centre + vec2(size * 0.25f, size * 0.28f), vec2(size * 0.5f, size * 0.45f), c);
}

// Where the hop stands at `time`: the index of the stair it left and how far it is (0 to 1).
void HopPhase(float time, int& stair, float& fraction) {
    // Time is counted in whole hops plus a remainder: 1.55 s is 2.5 hops, so the character left
    // stair 2 and is halfway to stair 3. Negative times count as 0, which keeps the index from
    // going below zero.
    const float hops = std::max(0.0f, time) / HOP_PERIOD;
    stair = static_cast<int>(std::floor(hops));
    fraction = hops - float(stair);
}

// Squash at take-off and landing, none in the air.
float Squash(float fraction) {
    // Distance to the nearer end of the hop. At 0.04 the squash is 0.14 * (1 - 0.5) = 0.07, and it
    // is 0.14 at both ends, so one hop's landing runs into the next take-off without a jump.
    const float edge = std::min(fraction, 1.0f - fraction);
    return edge < 0.08f ? 0.14f * (1.0f - edge / 0.08f) : 0.0f;
}

// The staircase's sideways sway, fixed per stair so it travels with the stair.
float Sway(int stair) {
    // The weights 0.6 and 0.4 keep the result between -1 and 1. It depends on the stair's number
    // alone; using its place on the screen instead would make stairs slide sideways at each hop.
    return std::sin(float(stair) * 0.9f) * 0.6f + std::sin(float(stair) * 2.1f) * 0.4f;
}

}  // namespace

void HouseAdScene::Build(const engine::WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tint = Tinted(paint.tint);
    const vec2 o = paint.rect.min;
    const vec2 size = paint.rect.Size();
    const float horizon = o.y + size.y * 0.40f;

    // Sky and water meet at the horizon, 40% of the way up, and together fill the rectangle.
    // CoversRect relies on this.
    VerticalGradient(out, {o.x, horizon}, paint.rect.max, Tint(SKY_TOP, tint), Tint(SKY_LOW, tint));
    const vec2 sun{o.x + size.x * 0.8f, o.y + size.y * 0.62f};
    Ellipse(out, sun, vec2(size.x * 0.2f), Tint(WithAlpha(SUN, 0.25f), tint), 36);
    Ellipse(out, sun, vec2(size.x * 0.11f), Tint(SUN, tint), 36);
    for (int i = 0; i < 3; ++i) {
        const float span = size.x + 400.0f;
        // Each cloud has its own speed and wraps after the width plus 400 units. Its centre runs
        // from 200 units left of the rectangle to 200 right of it, more than the largest cloud's
        // reach of 106, so the wrap happens out of view.
        const float x = std::fmod(float(i) * 310.0f + time * (14.0f + 6.0f * float(i)), span);
        Cloud(out, {o.x + x - 200.0f, horizon + size.y * (0.12f + 0.09f * float(i % 2))},
              70.0f + 18.0f * float(i), tint);
    }

    VerticalGradient(out, o, {paint.rect.max.x, horizon}, Tint(WATER_TOP, tint),
                     Tint(WATER_DEEP, tint));
    // Wave glints drift sideways, smaller and slower toward the horizon.
    for (int row = 0; row < 7; ++row) {
        const float depth = std::pow(0.72f, float(row));
        const float y = horizon - (horizon - o.y) * (1.0f - depth) - 6.0f;
        const float dash = 60.0f * depth + 10.0f;
        const float gap = 170.0f * depth + 40.0f;
        // The shift wraps at one gap, the distance between two dashes, so the pattern repeats
        // without a visible jump. The row term staggers the rows, and starting a full gap to the
        // left keeps that side supplied with dashes.
        const float shift = std::fmod(time * 24.0f * depth + float(row) * 53.0f, gap);
        for (float x = o.x - gap + shift; x < paint.rect.max.x; x += gap) {
            const float h = 3.0f + 3.0f * depth;
            Quad(out, {x, y}, {x + dash, y}, {x + dash, y + h}, {x, y + h},
                 Tint(Color{1, 1, 1, 0.22f + 0.2f * depth}, tint));
        }
    }

    // The staircase climbs toward a point above the horizon; it scrolls down by one stair per
    // hop, so the character seems to climb while it stays at the same depth.
    int leftStair = 0;
    float fraction = 0.0f;
    HopPhase(time, leftStair, fraction);
    const vec2 vanish{o.x + size.x * 0.5f, o.y + size.y * 0.62f};
    const float nearY = o.y + size.y * 0.33f;
    const float nearWidth = size.x * 0.40f;
    const float nearDepth = size.y * 0.07f;
    const float nearHeight = size.y * 0.035f;
    const float swayWidth = size.x * 0.12f;
    // Places a stair k steps ahead of the viewer. Size, sway and distance below the vanishing
    // point all shrink by the same factor, which keeps the perspective consistent: k = 0 gives
    // scale 1 at nearY, k = 1 gives 0.8, and negative k comes nearer and larger.
    auto place = [&](float k, int stair, float& scale) {
        scale = std::pow(DEPTH_SHRINK, k);
        return vec2(vanish.x + Sway(stair) * swayWidth * scale,
                    vanish.y - (vanish.y - nearY) * scale);
    };
    // Farthest first, so nearer stairs cover the ones behind. The range starts at -1 to keep the
    // stair already left behind in the picture while it scrolls down.
    for (int k = 9; k >= -1; --k) {
        const int stair = leftStair + k;
        float scale = 0.0f;
        // Subtracting the fraction makes the scroll continuous: stair 5 has k = 3 and depth 2.1 at
        // 2.9 hops, and at 3.0 hops it has k = 2 and depth 2.0. Its number stays 5, so its colour,
        // sway and coin stay with it.
        const vec2 at = place(float(k) - fraction, stair, scale);
        // Far stairs fade into the haze.
        const float haze = std::clamp(1.15f - (1.0f - scale) * 1.1f, 0.0f, 1.0f);
        // Haze is 1 for near stairs and about 0.2 at k = 9, where a new stair enters almost in the
        // sky's colour and so does not pop into view.
        const Color top = engine::Lerp(SKY_LOW, stair % 2 == 0 ? STAIR_TOP_A : STAIR_TOP_B, haze);
        Stair(out, at, nearWidth * scale, nearDepth * scale, nearHeight * scale, top,
              engine::Lerp(SKY_LOW, STAIR_FRONT, haze), tint);
        // Every third stair carries a coin. Requiring k > 0 removes it at the moment the character
        // lands there and that stair becomes k = 0.
        if (stair % 3 == 2 && k > 0) {
            Coin(out, at + vec2(0, nearDepth * scale * 0.5f + 30.0f * scale), 22.0f * scale,
                 time * 3.0f + float(stair),
                 Tint(Color{1, 1, 1, std::min(1.0f, haze * 1.3f)}, tint));
        }
    }

    // The character flies from the stair it left to the next one.
    float fromScale = 0.0f;
    float toScale = 0.0f;
    // Both stairs move while the character flies between them. At fraction 0 the base is the left
    // stair at depth 0, and near 1 it is the next stair arriving at depth 0, so the following hop
    // starts exactly where this one ended.
    const vec2 from = place(-fraction, leftStair, fromScale);
    const vec2 to = place(1.0f - fraction, leftStair + 1, toScale);
    const float scale = std::pow(DEPTH_SHRINK, 0.0f);
    const vec2 base = glm::mix(from + vec2(0, nearDepth * fromScale * 0.5f),
                               to + vec2(0, nearDepth * toScale * 0.5f), fraction);
    // The parabola 4f(1 - f) is 0 at both ends and 1 at half the hop, so the jump peaks at 9% of
    // the height.
    const float lift = size.y * 0.09f * 4.0f * fraction * (1.0f - fraction);
    const float charSize = size.x * 0.12f * scale;
    // The shadow stays on the stairs and shrinks as the character rises, its radius going from
    // 0.55 of the character's size on the ground to 0.30 at the peak.
    Ellipse(out, base + vec2(0, 2.0f),
            vec2(charSize * (0.55f - 0.25f * lift / (size.y * 0.09f)), charSize * 0.12f),
            Tint(Color{0.2f, 0.12f, 0.05f, 0.25f}, tint));
    Character(out, base + vec2(0, lift), charSize, Squash(fraction), tint);
}

void HouseAdIcon::Build(const engine::WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tint = Tinted(paint.tint);
    const vec2 o = paint.rect.min;
    const vec2 size = paint.rect.Size();
    int leftStair = 0;
    float fraction = 0.0f;
    HopPhase(time, leftStair, fraction);
    // Three stairs in a diagonal, the character hopping on the middle one.
    for (int k = 2; k >= 0; --k) {
        // Upper right to lower left, back to front. These stairs stand still; only the character
        // moves.
        const float scale = std::pow(0.85f, float(k));
        const vec2 at{o.x + size.x * (0.3f + 0.22f * float(k)),
                      o.y + size.y * (0.12f + 0.26f * float(k))};
        Stair(out, at, size.x * 0.42f * scale, size.y * 0.14f * scale, size.y * 0.08f * scale,
              k % 2 == 0 ? STAIR_TOP_A : STAIR_TOP_B, STAIR_FRONT, tint);
    }
    // The horizontal 0.52 and the 0.38 are the middle stair's own position (k = 1), and 0.07 moves
    // the feet from its near edge onto the top face. Changing the stair layout above means
    // changing these too.
    const vec2 feet{o.x + size.x * 0.52f, o.y + size.y * (0.38f + 0.07f)};
    const float lift = size.y * 0.22f * 4.0f * fraction * (1.0f - fraction);
    Character(out, feet + vec2(0, lift), size.x * 0.26f, Squash(fraction), tint);
}

void Gradient::Build(const engine::WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tint = Tinted(paint.tint);
    VerticalGradient(out, paint.rect.min, paint.rect.max, Tint(top, tint), Tint(bottom, tint));
}

// The sky and water colours are opaque, so the tint's alpha alone decides whether anything behind
// can show through.
bool HouseAdScene::CoversRect(const engine::Color& tint) const {
    return Tinted(tint).a >= 1.0f;
}

// Either end being translucent lets the background show somewhere, so both colours and the tint
// must be opaque.
bool Gradient::CoversRect(const engine::Color& tint) const {
    return top.a >= 1.0f && bottom.a >= 1.0f && Tinted(tint).a >= 1.0f;
}

void CountdownRing::Build(const engine::WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tint = Tinted(paint.tint);
    const vec2 centre = paint.rect.Center();
    const float outer = std::min(paint.rect.Size().x, paint.rect.Size().y) * 0.5f;
    // A thickness larger than the radius gives a full disc instead of an inner radius below zero.
    const float inner = std::max(0.0f, outer - thickness);
    constexpr int SEGMENTS = 48;
    const float filled = std::clamp(fill, 0.0f, 1.0f) * float(SEGMENTS);
    for (int i = 0; i < SEGMENTS; ++i) {
        // Clockwise from the top.
        const float a0 = TAU * float(i) / float(SEGMENTS);
        const float a1 = TAU * float(i + 1) / float(SEGMENTS);
        auto at = [&](float angle, float radius) {
            // Sine for x and cosine for y put angle 0 at the top and make growing angles run
            // clockwise.
            return centre + radius * vec2(std::sin(angle), std::cos(angle));
        };
        // The filled share of this segment. A fill of 0.26 is 12.48 segments: 0 to 11 are full,
        // segment 12 is split at 0.48 between fill and track, and the rest are track. The split
        // lets the ring move smoothly instead of in 48 steps.
        const float part = std::clamp(filled - float(i), 0.0f, 1.0f);
        const Color trackColor = Tint(track, tint);
        if (part > 0.0f) {
            const float mid = a0 + (a1 - a0) * part;
            Quad(out, at(a0, inner), at(a0, outer), at(mid, outer), at(mid, inner), tint);
            if (part < 1.0f) {
                Quad(out, at(mid, inner), at(mid, outer), at(a1, outer), at(a1, inner), trackColor);
            }
        } else {
            Quad(out, at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner), trackColor);
        }
    }
}

}  // namespace game
