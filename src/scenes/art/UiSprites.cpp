#include "scenes/art/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>

namespace game::art {
namespace {

constexpr float PI = 3.14159265358979f;
// Texture pixels per canvas unit: a 1080-wide window draws 1.5 pixels per unit.
constexpr float DENSITY = 1.5f;

using Distance = std::function<float(glm::vec2)>;

// Fills a texture of size*DENSITY pixels from a signed distance (negative inside, in canvas
// units, origin at the centre, y up).
// `lip` > 0 darkens a band of that height along the shape's lower edge, the thickness of a
// button seen a little from above.
SpritePtr Rasterize(glm::vec2 size, const Distance& distance, float lip = 0.0f) {
    const int w = std::max(2, static_cast<int>(std::ceil(size.x * DENSITY)));
    const int h = std::max(2, static_cast<int>(std::ceil(size.y * DENSITY)));
    auto texture = std::make_shared<engine::Texture>(w, h);
    const float unitsPerPixel = 1.0f / DENSITY;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) / DENSITY - size.x * 0.5f,
                              size.y * 0.5f - (static_cast<float>(y) + 0.5f) / DENSITY};
            const float d = distance(p) / unitsPerPixel;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* px = &texture->pixels[(static_cast<size_t>(y) * w + x) * 4];
            float shade = 1.0f;
            if (lip > 0.0f) {
                const float face =
                    std::clamp(0.5f - distance(p - glm::vec2(0.0f, lip)) * DENSITY, 0.0f, 1.0f);
                shade = 0.74f + 0.26f * face;
            }
            px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(shade * 255.0f));
            px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return texture;
}

SpritePtr Cached(const std::string& key, glm::vec2 size, const Distance& distance,
                 float lip = 0.0f) {
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    SpritePtr sprite = Rasterize(size, distance, lip);
    cache.emplace(key, sprite);
    return sprite;
}

float Box(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Distance to the segment a-b, less a half width.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Exact distance to a triangle (inside negative).
    const glm::vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const glm::vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    const glm::vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const glm::vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const glm::vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
    const glm::vec2 d =
        glm::min(glm::min(glm::vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                          glm::vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 glm::vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

float Union(float a, float b) {
    return std::min(a, b);
}

float Subtract(float a, float cut) {
    return std::max(a, -cut);
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    for (float v : values) {
        key += ":" + std::to_string(v);
    }
    return key;
}

}  // namespace

SpritePtr RoundedRectSprite(int width, int height, float radius, float outline) {
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 half = size * 0.5f - 1.0f;
    return Cached(Key("rect", {size.x, size.y, radius, outline}), size, [=](glm::vec2 p) {
        const float d = Box(p, half, radius);
        return outline > 0.0f ? std::abs(d + outline * 0.5f) - outline * 0.5f : d;
    });
}

SpritePtr ButtonSprite(int width, int height, float radius, float lip) {
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 half = size * 0.5f - 1.0f;
    return Cached(
        Key("button", {size.x, size.y, radius, lip}), size,
        [=](glm::vec2 p) { return Box(p, half, radius); }, lip);
}

SpritePtr CircleSprite(int diameter, float lip) {
    const float r = static_cast<float>(diameter) * 0.5f - 1.0f;
    return Cached(
        Key("circle", {r, lip}), glm::vec2(static_cast<float>(diameter)),
        [=](glm::vec2 p) { return glm::length(p) - r; }, lip);
}

SpritePtr RingSprite(int diameter, float band) {
    const float r = static_cast<float>(diameter) * 0.5f - 1.0f;
    return Cached(
        Key("ring", {r, band}), glm::vec2(static_cast<float>(diameter)),
        [=](glm::vec2 p) { return std::abs(glm::length(p) - (r - band * 0.5f)) - band * 0.5f; });
}

SpritePtr HeartSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("heart", {s}), glm::vec2(s), [=](glm::vec2 p) {
        // Two lobes and a point: circles on the upper corners and a triangle below.
        const float r = s * 0.26f;
        const glm::vec2 left{-s * 0.2f, s * 0.14f};
        const glm::vec2 right{s * 0.2f, s * 0.14f};
        const float lobes = Union(Circle(p, left, r), Circle(p, right, r));
        const float point =
            Triangle(p, {-s * 0.44f, s * 0.06f}, {s * 0.44f, s * 0.06f}, {0.0f, -s * 0.42f});
        return Union(lobes, point - s * 0.02f);
    });
}

SpritePtr PlaySprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("play", {s}), glm::vec2(s), [=](glm::vec2 p) {
        return Triangle(p, {-s * 0.28f, s * 0.36f}, {-s * 0.28f, -s * 0.36f}, {s * 0.38f, 0.0f}) -
               s * 0.04f;
    });
}

SpritePtr GearSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("gear", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const float body = glm::length(p) - s * 0.3f;
        float teeth = 1e9f;
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * PI / 4.0f;
            const glm::vec2 dir{std::cos(a), std::sin(a)};
            const glm::vec2 local{glm::dot(p, dir), glm::dot(p, {-dir.y, dir.x})};
            teeth = Union(
                teeth, Box(local - glm::vec2(s * 0.36f, 0.0f), {s * 0.09f, s * 0.07f}, s * 0.02f));
        }
        return Subtract(Union(body, teeth), glm::length(p) - s * 0.13f);
    });
}

SpritePtr SpeakerSprite(int size, bool on) {
    const float s = static_cast<float>(size);
    return Cached(Key("speaker", {s, on ? 1.0f : 0.0f}), glm::vec2(s), [=](glm::vec2 p) {
        const glm::vec2 q = p + glm::vec2(s * 0.14f, 0.0f);
        float d = Box(q - glm::vec2(-s * 0.14f, 0.0f), {s * 0.09f, s * 0.11f}, s * 0.02f);
        d = Union(
            d, Triangle(q, {-s * 0.1f, s * 0.11f}, {s * 0.12f, s * 0.3f}, {s * 0.12f, -s * 0.3f}));
        d = Union(d, Box(q - glm::vec2(s * 0.06f, 0.0f), {s * 0.06f, s * 0.2f}, 0.0f));
        if (on) {
            for (float radius : {s * 0.22f, s * 0.34f}) {
                const glm::vec2 c = q - glm::vec2(s * 0.14f, 0.0f);
                const float arc = std::abs(glm::length(c) - radius) - s * 0.03f;
                // Only the part in front of the speaker, within 45 degrees of its axis.
                const float wedge = std::abs(c.y) - c.x * 0.9f;
                d = Union(d, std::max(arc, wedge));
            }
        } else {
            const glm::vec2 c = q - glm::vec2(s * 0.36f, 0.0f);
            d = Union(d, Segment(c, {-s * 0.1f, -s * 0.1f}, {s * 0.1f, s * 0.1f}, s * 0.035f));
            d = Union(d, Segment(c, {-s * 0.1f, s * 0.1f}, {s * 0.1f, -s * 0.1f}, s * 0.035f));
        }
        return d;
    });
}

SpritePtr ShareSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("share", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const glm::vec2 a{s * 0.22f, s * 0.26f}, b{-s * 0.22f, 0.0f}, c{s * 0.22f, -s * 0.26f};
        float d = Union(Circle(p, a, s * 0.11f), Circle(p, b, s * 0.11f));
        d = Union(d, Circle(p, c, s * 0.11f));
        d = Union(d, Segment(p, a, b, s * 0.035f));
        return Union(d, Segment(p, b, c, s * 0.035f));
    });
}

SpritePtr PersonSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("person", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const float head = Circle(p, {0.0f, s * 0.14f}, s * 0.17f);
        const float body = std::max(Circle(p, {0.0f, -s * 0.38f}, s * 0.32f), -(p.y + s * 0.36f));
        return Union(head, body);
    });
}

SpritePtr MagnetSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("magnet", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const glm::vec2 c{0.0f, s * 0.02f};
        // A "U": the lower half of a ring plus two legs pointing up.
        const float ring = std::abs(glm::length(p - c) - s * 0.24f) - s * 0.1f;
        const float lower = std::max(ring, p.y - c.y);
        const float legs = Union(Box(p - glm::vec2(-s * 0.24f, s * 0.2f), {s * 0.1f, s * 0.18f}, 0),
                                 Box(p - glm::vec2(s * 0.24f, s * 0.2f), {s * 0.1f, s * 0.18f}, 0));
        return Union(lower, legs);
    });
}

SpritePtr SunburstSprite(int size, int rays) {
    const float s = static_cast<float>(size);
    return Cached(Key("sunburst", {s, static_cast<float>(rays)}), glm::vec2(s), [=](glm::vec2 p) {
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        const float sector = 2.0f * PI / static_cast<float>(rays);
        const float within = std::abs(std::fmod(a + 2.0f * PI, sector) - sector * 0.5f);
        // Rays a third of their sector wide, as a distance along the arc.
        const float ray = (within - sector * 0.2f) * std::max(r, 1.0f);
        return std::max(ray, r - s * 0.49f);
    });
}

SpritePtr VideoSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("video", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const float frame = Box(p, {s * 0.4f, s * 0.28f}, s * 0.08f);
        const float play =
            Triangle(p, {-s * 0.1f, s * 0.14f}, {-s * 0.1f, -s * 0.14f}, {s * 0.16f, 0.0f});
        return Subtract(frame, play);
    });
}

SpritePtr RestartSprite(int size) {
    const float s = static_cast<float>(size);
    return Cached(Key("restart", {s}), glm::vec2(s), [=](glm::vec2 p) {
        const float ring = std::abs(glm::length(p) - s * 0.27f) - s * 0.065f;
        // Open at the upper right; an arrow head at the top end points into the gap.
        const float open = std::max(ring, std::min(p.x, p.y));
        const float head = Triangle(p, {0.0f, s * 0.44f}, {0.0f, s * 0.1f}, {s * 0.2f, s * 0.27f});
        return Union(open, head);
    });
}

}  // namespace game::art
