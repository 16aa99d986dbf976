#include "scenes/art/UiSprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace game::art {
namespace {

constexpr float PI = 3.14159265358979f;
// Texture pixels per canvas unit: a 1080-wide window draws 1.5 pixels per unit.
constexpr float DENSITY = 1.5f;
// Blocks of pixels are judged whole first; only blocks the edge may cross are split down to
// the smallest, whose pixels are each evaluated.
constexpr int FIRST_BLOCK = 32;
constexpr int SMALLEST_BLOCK = 4;
// Rounding slack, in pixels, when a block is judged from its centre.
constexpr float SLACK = 0.05f;

std::atomic<SpriteFill> fillMode = SpriteFill::Blocks;

// std::lround for the non-negative values of a channel, without the library call: the sum is
// exact in double precision, so this rounds halves up exactly as lround does.
uint8_t Channel(float unit) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(unit * 255.0f) + 0.5));
}

// Fills a texture of size*DENSITY pixels from a signed distance (negative inside, in canvas
// units, origin at the centre, y up).
// `lip` > 0 darkens a band of that height along the shape's lower edge, the thickness of a
// button seen a little from above.
// `steepness` bounds how fast the distance changes per unit moved (1 for a true distance):
// a block whose centre lies further from the edge than that allows is wholly inside or
// outside, and is filled without evaluating its pixels.
template <class Distance>
class Raster {
public:
    Raster(glm::vec2 size, const Distance& distance, float lip, float steepness)
        : size(size),
          distance(distance),
          lip(lip),
          steepness(steepness),
          w(std::max(2, static_cast<int>(std::ceil(size.x * DENSITY)))),
          h(std::max(2, static_cast<int>(std::ceil(size.y * DENSITY)))),
          texture(std::make_shared<engine::Texture>(w, h)) {}

    SpritePtr Run() {
        const bool everyPixel = fillMode.load() == SpriteFill::EveryPixel;
        for (int y = 0; y < h; y += FIRST_BLOCK) {
            for (int x = 0; x < w; x += FIRST_BLOCK) {
                if (everyPixel) {
                    Pixels(x, y, std::min(w, x + FIRST_BLOCK), std::min(h, y + FIRST_BLOCK));
                } else {
                    Block(x, y, FIRST_BLOCK);
                }
            }
        }
        return texture;
    }

private:
    // The point of the pixel centre (x, y) (pixel units, y down) in canvas units.
    [[nodiscard]] glm::vec2 Point(float x, float y) const {
        return {x / DENSITY - size.x * 0.5f, size.y * 0.5f - y / DENSITY};
    }

    // A lit face of a button is white, its lip darker.
    [[nodiscard]] float Shade(float face) const { return 0.74f + 0.26f * face; }

    void Pixels(int x0, int y0, int x1, int y1) {
        const float unitsPerPixel = 1.0f / DENSITY;
        for (int y = y0; y < y1; ++y) {
            uint8_t* px = &texture->pixels[(static_cast<size_t>(y) * w + x0) * 4];
            for (int x = x0; x < x1; ++x, px += 4) {
                const glm::vec2 p =
                    Point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float d = distance(p) / unitsPerPixel;
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                float shade = 1.0f;
                if (lip > 0.0f) {
                    const float face =
                        std::clamp(0.5f - distance(p - glm::vec2(0.0f, lip)) * DENSITY, 0.0f, 1.0f);
                    shade = Shade(face);
                }
                px[0] = px[1] = px[2] = Channel(shade);
                px[3] = Channel(coverage);
            }
        }
    }

    // 1 when every pixel of a block of radius `reach` (pixels) around `p` is inside, 0 when
    // every one is outside, else -1.
    [[nodiscard]] float Decided(glm::vec2 p, float reach) const {
        const float d = distance(p) * DENSITY;
        const float spread = steepness * reach + SLACK;
        if (d - spread >= 0.5f) {
            return 0.0f;
        }
        if (d + spread <= -0.5f) {
            return 1.0f;
        }
        return -1.0f;
    }

    void Block(int x0, int y0, int side) {
        const int x1 = std::min(w, x0 + side);
        const int y1 = std::min(h, y0 + side);
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        // The centre of the block's pixel centres, and the furthest of them from it.
        const float halfX = static_cast<float>(x1 - x0 - 1) * 0.5f;
        const float halfY = static_cast<float>(y1 - y0 - 1) * 0.5f;
        const glm::vec2 centre =
            Point(static_cast<float>(x0) + 0.5f + halfX, static_cast<float>(y0) + 0.5f + halfY);
        const float reach = std::sqrt(halfX * halfX + halfY * halfY);
        const float coverage = Decided(centre, reach);
        const float face = lip > 0.0f ? Decided(centre - glm::vec2(0.0f, lip), reach) : 1.0f;
        if (coverage >= 0.0f && face >= 0.0f) {
            const uint8_t grey = Channel(lip > 0.0f ? Shade(face) : 1.0f);
            const uint8_t pixel[4] = {grey, grey, grey, Channel(coverage)};
            for (int y = y0; y < y1; ++y) {
                uint8_t* px = &texture->pixels[(static_cast<size_t>(y) * w + x0) * 4];
                for (int x = x0; x < x1; ++x, px += 4) {
                    std::memcpy(px, pixel, 4);
                }
            }
            return;
        }
        if (side <= SMALLEST_BLOCK) {
            Pixels(x0, y0, x1, y1);
            return;
        }
        const int half = side / 2;
        Block(x0, y0, half);
        Block(x0 + half, y0, half);
        Block(x0, y0 + half, half);
        Block(x0 + half, y0 + half, half);
    }

    glm::vec2 size;
    const Distance& distance;
    float lip;
    float steepness;
    int w;
    int h;
    SpritePtr texture;
};

// Sprites by key. A sprite another thread is making is waited for, not made twice, so the
// screens can be prepared on a worker while the window opens.
struct Made {
    std::mutex mutex;
    std::map<std::string, std::shared_future<SpritePtr>> sprites;
};

Made& TheMade() {
    static Made made;
    return made;
}

template <class Distance>
SpritePtr Cached(const std::string& key, glm::vec2 size, const Distance& distance, float lip = 0.0f,
                 float steepness = 1.0f) {
    Made& made = TheMade();
    std::promise<SpritePtr> promise;
    {
        std::unique_lock lock(made.mutex);
        auto [it, fresh] = made.sprites.try_emplace(key);
        if (!fresh) {
            const std::shared_future<SpritePtr> pending = it->second;
            lock.unlock();
            return pending.get();
        }
        it->second = promise.get_future().share();
    }
    SpritePtr sprite = Raster<Distance>(size, distance, lip, steepness).Run();
    promise.set_value(sprite);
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

// The wedge that keeps the sound waves in front of the speaker slopes at 0.9 across its axis,
// so the distance can change up to sqrt(1 + 0.81) times as fast as the point moves.
constexpr float SPEAKER_STEEPNESS = 1.4f;
// A ray's distance is measured along the arc: its change along the radius adds a little to the
// change across it. Within a unit of the centre it is steeper, but small there (a fraction of
// a sector), so no block touching the centre is ever judged whole.
constexpr float SUNBURST_STEEPNESS = 1.1f;

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    for (float v : values) {
        key += ":" + std::to_string(v);
    }
    return key;
}

}  // namespace

void SetSpriteFill(SpriteFill mode) {
    fillMode = mode;
    Made& made = TheMade();
    std::lock_guard lock(made.mutex);
    made.sprites.clear();
}

std::size_t SpritesKnown() {
    Made& made = TheMade();
    std::lock_guard lock(made.mutex);
    return made.sprites.size();
}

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
    return Cached(
        Key("speaker", {s, on ? 1.0f : 0.0f}), glm::vec2(s),
        [=](glm::vec2 p) {
            const glm::vec2 q = p + glm::vec2(s * 0.14f, 0.0f);
            float d = Box(q - glm::vec2(-s * 0.14f, 0.0f), {s * 0.09f, s * 0.11f}, s * 0.02f);
            d = Union(d, Triangle(q, {-s * 0.1f, s * 0.11f}, {s * 0.12f, s * 0.3f},
                                  {s * 0.12f, -s * 0.3f}));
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
        },
        0.0f, SPEAKER_STEEPNESS);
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
    return Cached(
        Key("sunburst", {s, static_cast<float>(rays)}), glm::vec2(s),
        [=](glm::vec2 p) {
            const float r = glm::length(p);
            const float a = std::atan2(p.y, p.x);
            const float sector = 2.0f * PI / static_cast<float>(rays);
            const float within = std::abs(std::fmod(a + 2.0f * PI, sector) - sector * 0.5f);
            // Rays a third of their sector wide, as a distance along the arc.
            const float ray = (within - sector * 0.2f) * std::max(r, 1.0f);
            return std::max(ray, r - s * 0.49f);
        },
        0.0f, SUNBURST_STEEPNESS);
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
