// The GL backend driven directly: drawing order, culling, lighting, fog, 2D and its caches.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Texture.h"
#include "support/GlSceneFixture.h"
#include "support/TestMeshes.h"

namespace render_gl_test {
namespace {

using engine::Color;
using engine::DrawItem;
using engine::Material;
using engine::Mesh;
using engine::Vertex2D;

using GlBackend = GlSceneTest;

DrawItem Item(const Mesh& mesh, const Material& material, glm::mat4 model, float viewDepth = 0) {
    return {.mesh = &mesh, .material = &material, .model = model, .viewDepth = viewDepth};
}

glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

TEST_P(GlBackend, BlendsTransparentMeshesAfterOpaqueOnesFromTheFarthest) {
    const auto quad = MakeQuad(3.0f);
    const auto white = MakeMaterial({1, 1, 1, 1}, true);
    const auto blue = MakeMaterial({0, 0, 1, 0.5f}, true);
    const auto red = MakeMaterial({1, 0, 0, 0.5f}, true);
    auto& backend = gl->Backend();

    // Handed over nearest first, with the opaque wall in between.
    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*quad, *red, At({0, 0, 0}), 4.0f));
    backend.DrawMesh(Item(*quad, *white, At({0, 0, 2}), 6.0f));
    backend.DrawMesh(Item(*quad, *blue, At({0, 0, 1}), 5.0f));
    backend.EndFrame();
    const Frame frame = gl->Read();

    // White, then blue over it, then red over that.
    EXPECT_TRUE(Near(frame.At(SCREEN.x / 2, SCREEN.y / 2), {191, 64, 128}));
}

// The first frame builds as few programs and pipelines as it can: opaque meshes there are drawn
// by the program of the blended ones, in the same blend and depth state, and look no different
// for it: not even an opaque mesh whose vertex colours are half see-through, nor see-through
// ones over each other.
TEST_P(GlBackend, TheFirstFrameDrawsOpaqueMeshesWithTheBlendedOnesProgramAndLooksTheSame) {
    const auto quad = MakeQuad(3.0f);
    const auto faded = MakeQuad(3.0f);
    faded->colors.assign(faded->vertices.size(), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    const auto white = MakeMaterial({1, 1, 1, 1}, true);
    const auto blue = MakeMaterial({0, 0, 1, 0.5f}, true);
    const auto red = MakeMaterial({1, 0, 0, 0.5f}, true);
    auto& backend = gl->Backend();
    const auto draw = [&] {
        backend.BeginFrame(Setup());
        backend.DrawMesh(Item(*faded, *white, At({0.5f, 0, 2}), 6.0f));
        backend.DrawMesh(Item(*quad, *blue, At({-0.5f, 0, 1}), 5.0f));
        backend.DrawMesh(Item(*quad, *red, At({-3.5f, 0, 0.5f}), 4.5f));
        backend.EndFrame();
        return gl->Read();
    };
    const std::size_t before = backend.BuiltMeshPrograms();
    EXPECT_EQ(before, 0u) << "none before a mesh is drawn, not even the general one";
    const Frame first = draw();
    EXPECT_EQ(backend.BuiltMeshPrograms(), before + 1);
    backend.Present();
    const Frame second = draw();
    EXPECT_EQ(backend.BuiltMeshPrograms(), before + 2) << "the leaner one from the second frame";
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    int differing = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            differing += Near(first.At(x, y), second.At(x, y)) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // In the middle the blue quad lies half over the white one.
    EXPECT_TRUE(Near(second.At(SCREEN.x / 2, SCREEN.y / 2), {128, 128, 255}))
        << second.At(SCREEN.x / 2, SCREEN.y / 2);
}

// A surface over the background looks as if blended over the bottom sky colour, whatever lies
// behind it; it hides what is behind and nearer meshes still cover it, whichever order they come
// in. Lit at the corners (unlit here) and per fragment (no normals) alike.
TEST_P(GlBackend, DrawsASurfaceOverTheBackgroundOpaqueAsIfBlendedOverTheBottomSky) {
    struct Case {
        const char* name;
        bool unlit;
        bool normals;
        Rgb expected;
    };
    // Half of (0, 0, 1) unlit or (0, 0, 0.7) lit, half of the bottom sky (0.9, 0.8, 0.6).
    const Case cases[] = {{"unlit, at the corners", true, true, {115, 102, 204}},
                          {"lit by its own facing", false, false, {115, 102, 166}}};
    for (const Case& c : cases) {
        auto surface = MakeQuad(3.0f);
        if (!c.normals) {
            surface->normals.clear();
        }
        auto water = MakeMaterial({0, 0, 1, 0.5f}, c.unlit);
        water->overBackground = true;
        const auto behind = MakeQuad(3.0f);
        const auto red = MakeMaterial({1, 0, 0, 1}, true);
        const auto front = MakeQuad(0.2f);
        const auto green = MakeMaterial({0, 1, 0, 1}, true);
        auto& backend = gl->Backend();

        backend.BeginFrame(Setup());
        backend.DrawMesh(Item(*front, *green, At({0, 0, -1}), 3.0f));
        backend.DrawMesh(Item(*surface, *water, At({0, 0, 0}), 4.0f));
        backend.DrawMesh(Item(*behind, *red, At({0, 0, 2}), 6.0f));
        backend.EndFrame();
        const Frame frame = gl->Read();

        EXPECT_TRUE(Near(frame.AtScreen(Screen({0.5f, 0.5f, 0})), c.expected)) << c.name;
        EXPECT_TRUE(Near(frame.AtScreen(Screen({0, 0, -1})), {0, 255, 0})) << c.name;
    }
}

TEST_P(GlBackend, CullsBackFacesButDrawsMirroredPlacements) {
    const auto quad = MakeQuad();
    const auto green = MakeMaterial({0, 1, 0, 1}, true);
    auto& backend = gl->Backend();
    const glm::mat4 turned = glm::rotate(At({-0.6f, 0, 0}), glm::pi<float>(), {0, 1, 0});
    const glm::mat4 mirrored = At({0.6f, 0, 0}, {-1, 1, 1});

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*quad, *green, turned));
    backend.DrawMesh(Item(*quad, *green, mirrored));
    backend.EndFrame();
    const Frame frame = gl->Read();

    EXPECT_FALSE(Near(frame.AtScreen(Screen({-0.6f, 0, 0})), {0, 255, 0}));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0, 0})), {0, 255, 0}));
}

TEST_P(GlBackend, LightsMeshesWithAndWithoutNormalsAlike) {
    const auto withNormals = MakeQuad();
    auto withoutNormals = MakeQuad();
    withoutNormals->normals.clear();
    const auto red = MakeMaterial({1, 0, 0, 1});
    auto& backend = gl->Backend();

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*withNormals, *red, At({-0.6f, 0, 0})));
    backend.DrawMesh(Item(*withoutNormals, *red, At({0.6f, 0, 0})));
    backend.EndFrame();
    const Frame frame = gl->Read();

    EXPECT_TRUE(Near(frame.AtScreen(Screen({-0.6f, 0, 0})), {179, 0, 0}));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0, 0})), {179, 0, 0}));
}

// A face without normals is lit by where its placement turns it: under a light from one side,
// turned toward it or away from it, and stretched, it shades as the same face with normals.
TEST_P(GlBackend, LightsAPlacedMeshWithoutNormalsByItsTurnedFace) {
    const auto withNormals = MakeQuad();
    auto withoutNormals = MakeQuad();
    withoutNormals->normals.clear();
    const auto white = MakeMaterial({1, 1, 1, 1});
    auto& backend = gl->Backend();
    engine::FrameSetup setup = Setup();
    setup.lightDirection = glm::normalize(glm::vec3(0.6f, -0.3f, 1.0f));
    const struct {
        float degrees;
        glm::vec3 scale;
    } placements[] = {
        {40.0f, glm::vec3(1.0f)}, {-40.0f, glm::vec3(1.0f)}, {-10.0f, {0.6f, 1.3f, 1}}};

    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.degrees);
        const auto placed = [&](float x) {
            return glm::scale(
                glm::rotate(At({x, 0.1f, 0}), glm::radians(placement.degrees), {0.3f, 1, 0}),
                placement.scale);
        };
        backend.BeginFrame(setup);
        backend.DrawMesh(Item(*withNormals, *white, placed(-0.6f)));
        backend.DrawMesh(Item(*withoutNormals, *white, placed(0.6f)));
        backend.EndFrame();
        const Frame frame = gl->Read();

        const auto lit = frame.AtScreen(Screen({-0.6f, 0.1f, 0}));
        EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0.1f, 0})), lit, 3));
        // The side light tells the turns apart, so the two agreeing means each is turned right.
        EXPECT_GT(lit.r, 60);
        EXPECT_LT(lit.r, 250) << lit;
    }
}

// A faceted material ignores the normals: a sheet whose normals point up while it faces the
// light is lit fully, as its own facing says, and only by the ambient light otherwise.
TEST_P(GlBackend, FacetedMaterialsLightEachTriangleByItsFacingNotItsNormals) {
    auto sheet = MakeQuad();
    sheet->normals.assign(sheet->vertices.size(), glm::vec3(0, 1, 0));
    const auto plain = MakeMaterial({1, 1, 1, 1});
    auto faceted = MakeMaterial({1, 1, 1, 1});
    faceted->faceted = true;
    auto& backend = gl->Backend();

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*sheet, *plain, At({-0.6f, 0, 0})));
    backend.DrawMesh(Item(*sheet, *faceted, At({0.6f, 0, 0})));
    backend.EndFrame();
    const Frame frame = gl->Read();

    EXPECT_TRUE(Near(frame.AtScreen(Screen({-0.6f, 0, 0})), {51, 51, 51}));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0, 0})), {179, 179, 179}));
}

TEST_P(GlBackend, ShadesByLightAngleEmissionAndVertexColour) {
    // Turned 60 degrees away from the light: half its strength.
    const auto quad = MakeQuad();
    auto tinted = MakeQuad();
    tinted->colors.assign(tinted->vertices.size(), glm::vec4(0.5f, 1, 1, 1));
    const auto white = MakeMaterial({1, 1, 1, 1});
    auto glowing = MakeMaterial({0, 0, 0, 1});
    glowing->emission = {0, 0.5f, 0, 1};
    auto& backend = gl->Backend();
    const glm::mat4 turned = glm::rotate(At({-0.6f, 0.6f, 0}), glm::radians(60.0f), {0, 1, 0});

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*quad, *white, turned));
    backend.DrawMesh(Item(*quad, *glowing, At({0.6f, 0.6f, 0})));
    backend.DrawMesh(Item(*tinted, *white, At({0, -0.6f, 0})));
    backend.EndFrame();
    const Frame frame = gl->Read();

    EXPECT_TRUE(Near(frame.AtScreen(Screen({-0.6f, 0.6f, 0})), {115, 115, 115}));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0.6f, 0})), {0, 128, 0}));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0, -0.6f, 0})), {89, 179, 179}));
}

TEST_P(GlBackend, LightsCurvedSurfacesPerFragmentAndAddsEmissionAfterTheTexture) {
    // Corner normals turned 45 degrees apart to either side: in the middle the surface faces
    // the light squarely, which lighting at the corners alone would miss.
    auto curved = MakeQuad();
    for (std::size_t i = 0; i < curved->vertices.size(); ++i) {
        const float side = curved->vertices[i].x < 0.0f ? 1.0f : -1.0f;
        curved->normals[i] = glm::normalize(glm::vec3(side, 0, -1));
    }
    const auto red = MakeMaterial({1, 0, 0, 1});
    auto tint = std::make_shared<engine::Texture>(1, 1);
    tint->pixels = {128, 255, 255, 255};
    auto textured = MakeMaterial({1, 1, 1, 1});
    textured->texture = tint;
    textured->emission = {0, 0, 0.2f, 1};
    const auto quad = MakeQuad();
    auto& backend = gl->Backend();

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*curved, *red, At({-0.6f, 0, 0})));
    backend.DrawMesh(Item(*quad, *textured, At({0.6f, 0, 0})));
    backend.EndFrame();
    const Frame frame = gl->Read();

    // Ambient 0.2 plus half the light, full on in the middle of the curved quad.
    EXPECT_TRUE(Near(frame.AtScreen(Screen({-0.6f, 0, 0})), {179, 0, 0}, 4));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.6f, 0, 0})), {90, 179, 230}, 4));
}

TEST_P(GlBackend, FadesGeometryIntoTheBottomSkyOverTheFrameFogDistances) {
    const auto wall = MakeQuad(100.0f);
    const auto red = MakeMaterial({1, 0, 0, 1}, true);
    auto& backend = gl->Backend();
    engine::FrameSetup setup = Setup();
    setup.fogStart = 10.0f;
    setup.fogEnd = 30.0f;
    // Distances straight ahead of the camera at z = -4; the fog grows with the square of the
    // part of the range passed.
    struct Case {
        float distance;
        float fog;
    };
    for (const Case c : {Case{8.0f, 0.0f}, Case{20.0f, 0.25f}, Case{40.0f, 1.0f}}) {
        backend.BeginFrame(setup);
        backend.DrawMesh(Item(*wall, *red, At({0, 0, c.distance - 4.0f})));
        backend.EndFrame();
        const Frame frame = gl->Read();

        const Rgb want = ToRgb(engine::Lerp(Color{1, 0, 0, 1}, SKY_BOTTOM, c.fog));
        EXPECT_TRUE(Near(frame.At(SCREEN.x / 2, SCREEN.y / 2), want)) << c.distance;
    }
}

TEST_P(GlBackend, KeepsTheFogCurveAlongAFloorLongerThanTheFogRange) {
    // A floor below the camera running from the near plane far past the fog's end, in one
    // pair of triangles: nine tenths into the fog range, the fog is 0.81 there.
    auto floor = std::make_shared<Mesh>();
    for (glm::vec3 corner : {glm::vec3(-50, -8, -4), glm::vec3(50, -8, -4), glm::vec3(-50, -8, 96),
                             glm::vec3(50, -8, 96)}) {
        floor->vertices.push_back(corner);
        floor->normals.emplace_back(0, 1, 0);
    }
    floor->triangles = {0, 2, 1, 1, 2, 3};
    const auto red = MakeMaterial({1, 0, 0, 1}, true);
    auto& backend = gl->Backend();
    engine::FrameSetup setup = Setup();
    setup.fogStart = 10.0f;
    setup.fogEnd = 30.0f;

    backend.BeginFrame(setup);
    backend.DrawMesh(Item(*floor, *red, glm::mat4(1.0f)));
    backend.EndFrame();
    const Frame frame = gl->Read();

    const Rgb want = ToRgb(engine::Lerp(Color{1, 0, 0, 1}, SKY_BOTTOM, 0.81f));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0, -8, 24})), want, 6));
}

// A floor of small tiles running far past the fog's end, as the water is: each tile is short
// along the view, so its fog may be worked out at its corners, and a faceted one is lit at its
// corners by its facing. Either way it must look as the same floor in one piece does, whose
// fog is worked out for every fragment.
TEST_P(GlBackend, AFloorOfSmallTilesKeepsTheFogCurveLitPlainOrFaceted) {
    auto whole = std::make_shared<Mesh>();
    AddFace(*whole, {0, -8, 46}, {0, 0, 50}, {50, 0, 0});
    auto tiles = std::make_shared<Mesh>();
    for (float x = -49.0f; x < 50.0f; x += 2.0f) {
        for (float z = -3.0f; z < 96.0f; z += 2.0f) {
            AddFace(*tiles, {x, -8, z}, {0, 0, 1}, {1, 0, 0});
        }
    }
    // Normals that point away from the tiles' facing: the faceted floor must not use them.
    auto askew = std::make_shared<Mesh>(*tiles);
    askew->normals.assign(askew->vertices.size(), glm::vec3(0, -1, 0));
    const auto plain = MakeMaterial({1, 0.5f, 0.25f, 1});
    auto faceted = MakeMaterial({1, 0.5f, 0.25f, 1});
    faceted->faceted = true;
    auto& backend = gl->Backend();
    engine::FrameSetup setup = Setup();
    setup.fogStart = 10.0f;
    setup.fogEnd = 30.0f;
    // Down onto the floor at a slant, so its facing shows in its light.
    setup.lightDirection = glm::normalize(glm::vec3(0, -1, 1));
    const auto draw = [&](const Mesh& mesh, const Material& material) {
        backend.BeginFrame(setup);
        backend.DrawMesh(Item(mesh, material, glm::mat4(1.0f)));
        backend.EndFrame();
        return gl->Read();
    };
    const Frame reference = draw(*whole, *plain);
    const Frame plainTiles = draw(*tiles, *plain);
    const Frame facetedTiles = draw(*askew, *faceted);

    for (float z : {12.0f, 16.0f, 20.0f, 24.0f}) {
        const Rgb want = reference.AtScreen(Screen({0.5f, -8, z}));
        EXPECT_TRUE(Near(plainTiles.AtScreen(Screen({0.5f, -8, z})), want)) << z;
        EXPECT_TRUE(Near(facetedTiles.AtScreen(Screen({0.5f, -8, z})), want)) << z;
    }
    // The fog did reach the floor there: the far samples are not the near colour.
    EXPECT_FALSE(Near(reference.AtScreen(Screen({0.5f, -8, 24})),
                      reference.AtScreen(Screen({0.5f, -8, 12})), 20));
}

TEST_P(GlBackend, SkyIsTheBottomColourBelowTheHorizonAndGrowsToTheTopColourAboveIt) {
    auto& backend = gl->Backend();
    // Level, tilted down by a quarter of the view and looking up past the whole view: the
    // horizon in the middle, near the top, and below the bottom edge.
    struct Case {
        float pitchDegrees;
        float horizonFromTop;  // fraction of the screen height; below 0 or above 1: off screen
    };
    const float halfView = glm::radians(camera->fieldOfView * 0.5f);
    const float quarterDown = glm::degrees(std::atan(std::tan(halfView) * 0.5f));
    for (const Case c : {Case{0.0f, 0.5f}, Case{quarterDown, 0.25f}, Case{-60.0f, 2.0f}}) {
        camera->transform().SetEulerAngles({c.pitchDegrees, 0, 0});
        backend.BeginFrame(Setup());
        backend.EndFrame();
        const Frame frame = gl->Read();

        EXPECT_TRUE(Near(frame.At(1, 0), ToRgb(SKY_TOP))) << c.pitchDegrees;
        const int horizonRow = static_cast<int>(c.horizonFromTop * SCREEN.y);
        if (horizonRow < SCREEN.y) {
            EXPECT_TRUE(Near(frame.At(1, horizonRow + 2), ToRgb(SKY_BOTTOM))) << c.pitchDegrees;
            EXPECT_TRUE(Near(frame.At(1, SCREEN.y - 1), ToRgb(SKY_BOTTOM))) << c.pitchDegrees;
            // Halfway between the horizon and the top: halfway between the colours.
            const Rgb half = frame.At(1, horizonRow / 2);
            EXPECT_NEAR(half.b, (ToRgb(SKY_TOP).b + ToRgb(SKY_BOTTOM).b) / 2, 4) << c.pitchDegrees;
        } else {
            // Looking up: the bottom row is already above the horizon.
            EXPECT_GT(frame.At(1, SCREEN.y - 1).b, ToRgb(SKY_BOTTOM).b + 20) << c.pitchDegrees;
        }
    }
}

TEST_P(GlBackend, LookingUpTheSkyAloneRepaintsEveryPixelOfTheLastFrame) {
    auto& backend = gl->Backend();
    // A frame painted red all over, then one looking up past the whole view, where the sky
    // covers the screen and the colour is not cleared first.
    backend.BeginFrame(Setup());
    const glm::vec2 size(SCREEN);
    const Color red{1, 0, 0, 1};
    const std::vector<Vertex2D> cover = {
        {{0, 0}, {0, 0}, red},      {{0, size.y}, {0, 0}, red}, {{size.x, 0}, {0, 0}, red},
        {{size.x, 0}, {0, 0}, red}, {{0, size.y}, {0, 0}, red}, {{size.x, size.y}, {0, 0}, red}};
    backend.Draw2D(nullptr, cover);
    backend.EndFrame();
    ASSERT_TRUE(Near(gl->Read().At(SCREEN.x / 2, SCREEN.y / 2), {255, 0, 0}));

    camera->transform().SetEulerAngles({-60.0f, 0, 0});
    backend.BeginFrame(Setup());
    backend.EndFrame();
    const Frame frame = gl->Read();
    for (int y = 0; y < SCREEN.y; y += 7) {
        for (int x = 0; x < SCREEN.x; x += 7) {
            const Rgb c = frame.At(x, y);
            ASSERT_GT(c.b, c.r) << "left over at " << x << ", " << y << ": " << c;
        }
    }
    EXPECT_TRUE(Near(frame.At(1, 0), ToRgb(SKY_TOP)));
}

TEST_P(GlBackend, Draws2DInCallOrderOverTheSceneWithTexturesTopRowFirst) {
    engine::Texture checker(2, 2);
    checker.smooth = false;
    checker.pixels = {255, 0, 0,   255, 0,   255, 0,   255,   // top: red, green
                      0,   0, 255, 255, 255, 255, 255, 255};  // bottom: blue, white
    const auto cube = MakeCube();
    const auto red = MakeMaterial({1, 0, 0, 1});
    auto& backend = gl->Backend();

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*cube, *red, At({0, 0, 0})));
    backend.Draw2D(nullptr, Rect({0, 0}, {SCREEN.x / 2.0f, float(SCREEN.y)}, {1, 1, 0, 1}));
    backend.Draw2D(&checker, Rect({20, 30}, {60, 70}, {1, 1, 1, 1}));
    backend.Draw2D(nullptr, Rect({50, 60}, {60, 70}, {0, 0, 0, 0.5f}));
    backend.EndFrame();
    const Frame frame = gl->Read();

    EXPECT_TRUE(Near(frame.At(40, SCREEN.y / 2), {255, 255, 0}));  // over the cube
    EXPECT_TRUE(Near(frame.At(SCREEN.x / 2 + 5, SCREEN.y / 2), {179, 0, 0}));
    EXPECT_TRUE(Near(frame.At(25, 35), {255, 0, 0}));
    EXPECT_TRUE(Near(frame.At(45, 35), {0, 255, 0}));
    EXPECT_TRUE(Near(frame.At(25, 65), {0, 0, 255}));
    EXPECT_TRUE(Near(frame.At(45, 55), {255, 255, 255}));
    EXPECT_TRUE(Near(frame.At(55, 65), {128, 128, 128}));  // the last one went on top
}

TEST_P(GlBackend, LeavesTheViewOutOfRowsAnOpaqueStripCoversButNot2DOrTheNextFrame) {
    const auto wall = MakeQuad(100.0f);
    const auto white = MakeMaterial({1, 1, 1, 1}, true);
    auto& backend = gl->Backend();
    engine::FrameSetup covered = Setup();
    covered.coveredBottomRows = 50;
    const int band = SCREEN.y - 10;  // a row inside the covered rows, from the top

    backend.BeginFrame(covered);
    backend.DrawMesh(Item(*wall, *white, At({0, 0, 0})));
    backend.Draw2D(nullptr, Rect({0, float(SCREEN.y - 20)}, {20, float(SCREEN.y)}, {0, 0, 1, 1}));
    backend.EndFrame();
    const Frame frame = gl->Read();
    EXPECT_TRUE(Near(frame.At(SCREEN.x / 2, SCREEN.y / 2), {255, 255, 255}));
    EXPECT_TRUE(Near(frame.At(SCREEN.x / 2, band), {230, 204, 153})) << "cleared, not drawn";
    EXPECT_TRUE(Near(frame.At(10, band), {0, 0, 255})) << "2D still reaches the covered rows";

    backend.BeginFrame(Setup());
    backend.DrawMesh(Item(*wall, *white, At({0, 0, 0})));
    backend.EndFrame();
    EXPECT_TRUE(Near(gl->Read().At(SCREEN.x / 2, band), {255, 255, 255}));
}

TEST_P(GlBackend, ReadsPixelsOnlyOfAFinishedFrameNotYetShown) {
    auto& backend = gl->Backend();
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    backend.BeginFrame(Setup());
    EXPECT_FALSE(backend.ReadPixels(rgba, width, height));
    backend.EndFrame();
    EXPECT_TRUE(backend.ReadPixels(rgba, width, height));
    EXPECT_EQ(rgba.size(), std::size_t(SCREEN.x) * SCREEN.y * 4);
    EXPECT_EQ(rgba[3], 255);
    backend.Present();
    EXPECT_FALSE(backend.ReadPixels(rgba, width, height));
}

TEST_P(GlBackend, PresentsFrameAfterFrameAndFinishesWithoutGlErrors) {
    const auto cube = MakeCube();
    const auto white = MakeMaterial({1, 1, 1, 1}, true);
    auto& backend = gl->Backend();
    while (glGetError() != GL_NO_ERROR) {
    }

    // Past the first frames, each Present waits for the one before it.
    for (int frame = 0; frame < 4; ++frame) {
        backend.BeginFrame(Setup());
        backend.DrawMesh(Item(*cube, *white, At({0, 0, 0})));
        backend.EndFrame();
        backend.Present();
    }
    backend.Finish();

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(GlBackend, UploadsAChangedMeshAgainAndFreesCopiesOfMeshesThatAreGone) {
    auto cube = MakeCube();
    const auto white = MakeMaterial({1, 1, 1, 1}, true);
    auto& backend = gl->Backend();
    auto drawFrame = [&](const Mesh* mesh) {
        backend.BeginFrame(Setup());
        if (mesh) {
            backend.DrawMesh(Item(*mesh, *white, At({0, 0, 0})));
        }
        backend.EndFrame();
        return gl->Read().At(SCREEN.x / 2, SCREEN.y / 2);
    };

    EXPECT_TRUE(Near(drawFrame(cube.get()), {255, 255, 255}));
    cube->colors.assign(cube->vertices.size(), glm::vec4(0, 1, 0, 1));
    cube->MarkChanged();
    EXPECT_TRUE(Near(drawFrame(cube.get()), {0, 255, 0}));
    EXPECT_EQ(backend.CachedMeshCount(), 1u);

    cube.reset();
    drawFrame(nullptr);
    EXPECT_EQ(backend.CachedMeshCount(), 0u);

    // A mesh nobody shares is drawn too, and dropped at the next frame.
    Mesh onStack = *MakeQuad();
    EXPECT_TRUE(Near(drawFrame(&onStack), {255, 255, 255}));
    drawFrame(nullptr);
    EXPECT_EQ(backend.CachedMeshCount(), 0u);
}

TEST_P(GlBackend, SkipsAMeshWithATriangleOutsideItsVerticesWithOneWarning) {
    auto broken = MakeQuad();
    broken->name = "broken";
    broken->triangles.back() = 99;
    const auto red = MakeMaterial({1, 0, 0, 1}, true);
    auto& backend = gl->Backend();
    engine::LogCapture log;

    for (int frame = 0; frame < 2; ++frame) {
        backend.BeginFrame(Setup());
        backend.DrawMesh(Item(*broken, *red, At({0, 0, 0})));
        backend.EndFrame();
    }
    const Frame frame = gl->Read();

    ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines().front().message.find("'broken'"), std::string::npos);
    EXPECT_FALSE(Near(frame.At(SCREEN.x / 2, SCREEN.y / 2), {255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Api, GlBackend, ::testing::Values(false, true), ApiName);

}  // namespace
}  // namespace render_gl_test
