/*
 * Dims the whole drawable and lays either a pause card or a round count-down badge over it. Each
 * draw builds its triangles afresh from the drawable's size and passes them to Draw2D, shapes
 * first without a texture and then text with its font's atlas. Later triangles cover earlier ones,
 * so the order of the Add calls is the layering. The two vertex lists are members that are cleared
 * before use, which lets them keep their storage between frames.
 */
#include "engine/backends/sdl_gl/PausedOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Sizes as parts of the drawable's shorter side, so the card looks the same on every window.
constexpr float CARD_WIDTH = 0.78f;
constexpr float CARD_HEIGHT = 0.46f;
constexpr float TITLE_SIZE = 0.12f;
constexpr float HINT_SIZE = 0.042f;
constexpr float BAR_WIDTH = 0.035f;
constexpr float BAR_HEIGHT = 0.11f;
constexpr float BAR_GAP = 0.035f;

// Both are parts of the shorter side too: at 720 pixels the badge's radius is 144 and the digit's
// font size 216, which fits inside the 288 pixel disc.
constexpr float BADGE_RADIUS = 0.2f;
constexpr float COUNT_SIZE = 0.3f;
// A digit's height as a part of the font's ascent (DejaVu's figures stand a little lower).
constexpr float DIGIT_HEIGHT = 0.76f;
// Enough for a smooth rim: at a radius of 144 pixels the straight edges stray from the true circle
// by about 0.3 pixel.
constexpr int DISC_SEGMENTS = 48;

// The alpha stays well below one so that the game's last frame still shows through.
constexpr Color DIM{0.02f, 0.04f, 0.10f, 0.55f};
constexpr Color CARD{0.07f, 0.13f, 0.27f, 0.92f};
constexpr Color CARD_EDGE{1.0f, 1.0f, 1.0f, 0.22f};
constexpr Color TITLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color HINT_COLOR{0.80f, 0.87f, 1.0f, 1.0f};
constexpr Color BAR_COLOR{1.0f, 0.80f, 0.25f, 1.0f};

// Two triangles sharing the diagonal from top right to bottom left. y grows downward, so min is
// the top left corner. Shapes without a texture leave both uv corners at zero.
void AddQuad(std::vector<Vertex2D>& out, glm::vec2 min, glm::vec2 max, const Color& color,
             glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {0, 0}) {
    const Vertex2D topLeft{min, uvMin, color};
    const Vertex2D topRight{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    const Vertex2D bottomLeft{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    const Vertex2D bottomRight{max, uvMax, color};
    out.insert(out.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

// A fan written out as separate triangles, 144 vertices in all, because the list has no indices.
// Each triangle's second angle is worked out just as the next one's first, so neighbours meet
// without a gap.
void AddDisc(std::vector<Vertex2D>& out, glm::vec2 centre, float radius, const Color& color) {
    constexpr float TURN = 6.2831853f;
    for (int i = 0; i < DISC_SEGMENTS; ++i) {
        const float a = TURN * float(i) / DISC_SEGMENTS;
        const float b = TURN * float(i + 1) / DISC_SEGMENTS;
        out.push_back({centre, {0, 0}, color});
        out.push_back({centre + radius * glm::vec2(std::cos(a), std::sin(a)), {0, 0}, color});
        out.push_back({centre + radius * glm::vec2(std::cos(b), std::sin(b)), {0, 0}, color});
    }
}

// One line centred on `centre.x`, its baseline at `centre.y`.
void AddLine(std::vector<Vertex2D>& out, const Font& font, const char* line, float size,
             glm::vec2 baseline, const Color& color) {
    std::vector<GlyphQuad> quads;
    // The glyph boxes come out relative to the line's anchor, so the baseline point is added to
    // both corners; 0.5 is what centres the line on it.
    font.Layout(line, size, 0.5f, quads);
    for (const GlyphQuad& q : quads) {
        AddQuad(out, baseline + q.min, baseline + q.max, color, q.uvMin, q.uvMax);
    }
}

}  // namespace

void PausedOverlay::DrawOverlay(RenderBackend& backend) {
    const glm::vec2 screen = backend.DrawableSize();
    // An empty drawable has nothing to show, and every size below would come out as zero.
    if (screen.x <= 0 || screen.y <= 0) {
        return;
    }
    if (countDown > 0) {
        DrawCountDown(backend, screen);
    } else {
        DrawPausedCard(backend, screen);
    }
}

void PausedOverlay::DrawCountDown(RenderBackend& backend, glm::vec2 screen) {
    const float unit = std::min(screen.x, screen.y);
    const glm::vec2 centre = screen * 0.5f;
    shapes.clear();
    AddQuad(shapes, {0, 0}, screen, DIM);
    // The rim is a slightly larger disc beneath the badge, not an outline. Its width is 0.6% of
    // the shorter side, about 4 pixels at 720, but at least 2 so that it stays visible in small
    // windows.
    AddDisc(shapes, centre, BADGE_RADIUS * unit + std::max(2.0f, unit * 0.006f), CARD_EDGE);
    AddDisc(shapes, centre, BADGE_RADIUS * unit, CARD);
    backend.Draw2D(nullptr, shapes);

    const Font& title = Font::Get(true);
    const float size = COUNT_SIZE * unit;
    // Digits have no descent: their middle is half the ascent above the baseline.
    const float baseline = centre.y + title.Ascent(size) * DIGIT_HEIGHT * 0.5f;
    // One character is all the badge has room for, so numbers above 9 show as 9. DrawOverlay comes
    // here only for numbers above zero.
    char digit[2] = {static_cast<char>('0' + std::min(countDown, 9)), '\0'};
    text.clear();
    AddLine(text, title, digit, size, {centre.x, baseline}, BAR_COLOR);
    backend.Draw2D(title.Atlas().get(), text);
}

void PausedOverlay::DrawPausedCard(RenderBackend& backend, glm::vec2 screen) {
    const float unit = std::min(screen.x, screen.y);
    const glm::vec2 centre = screen * 0.5f;
    const glm::vec2 card = glm::vec2(CARD_WIDTH, CARD_HEIGHT) * unit;
    const float edge = std::max(2.0f, unit * 0.006f);

    shapes.clear();
    AddQuad(shapes, {0, 0}, screen, DIM);
    AddQuad(shapes, centre - card * 0.5f - edge, centre + card * 0.5f + edge, CARD_EDGE);
    AddQuad(shapes, centre - card * 0.5f, centre + card * 0.5f, CARD);
    // The pause sign: two bars in the card's upper part.
    const glm::vec2 bar{BAR_WIDTH * unit, BAR_HEIGHT * unit};
    // Positions run downward from here: card top, margin, bars, title, hint. With a shorter side
    // of 720 and the centre at y 640, the card's top is at 474.4 and the bars start at 510.4.
    const float barsTop = centre.y - card.y * 0.5f + unit * 0.05f;
    // Half the gap, as each bar stands this far from the centre line.
    const float gap = BAR_GAP * unit * 0.5f;
    AddQuad(shapes, {centre.x - gap - bar.x, barsTop}, {centre.x - gap, barsTop + bar.y},
            BAR_COLOR);
    AddQuad(shapes, {centre.x + gap, barsTop}, {centre.x + gap + bar.x, barsTop + bar.y},
            BAR_COLOR);
    backend.Draw2D(nullptr, shapes);

    const Font& title = Font::Get(true);
    const Font& hint = Font::Get(false);
    text.clear();
    const float titleSize = TITLE_SIZE * unit;
    // Text is placed by its baseline, so the ascent is added to get from the wanted top edge of
    // the title down to it.
    const float titleBaseline = barsTop + bar.y + unit * 0.04f + title.Ascent(titleSize);
    AddLine(text, title, TITLE, titleSize, {centre.x, titleBaseline}, TITLE_COLOR);
    // Title and hint use different fonts, and a Draw2D call takes one texture, so each line goes
    // in a call of its own. The list is refilled straight after, so Draw2D must be done with the
    // vertices when it returns.
    backend.Draw2D(title.Atlas().get(), text);

    text.clear();
    const float hintSize = HINT_SIZE * unit;
    const float hintBaseline =
        titleBaseline + title.Descent(titleSize) + unit * 0.035f + hint.Ascent(hintSize);
    AddLine(text, hint, HINT, hintSize, {centre.x, hintBaseline}, HINT_COLOR);
    backend.Draw2D(hint.Atlas().get(), text);
}

}  // namespace engine
