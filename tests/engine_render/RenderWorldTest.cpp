/*
 * Builds small scenes of cubes, cameras, lights and overlays, renders them through a recording
 * backend, and checks which items a frame holds, in what order and with what setup. Materials
 * serve as identity: a test gives cubes their own materials and compares the pointers found in the
 * recorded items. Calling Frame after a change to the scene renders it again, so several tests
 * record one frame, alter an object or the camera, and compare the next. Culling and detail tests
 * place cubes just to either side of a limit, where half a unit, the cube's reach from its centre,
 * decides the outcome.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderWorld.h"
#include "support/RenderFixture.h"

namespace {

using render_test::RenderWorldFixture;

// Reduces a frame to its materials in draw order, so one vector comparison checks both which items
// were drawn and their sequence.
std::vector<const engine::Material*> DrawnMaterials(const engine::RecordedFrame& frame) {
    std::vector<const engine::Material*> drawn;
    for (const engine::DrawItem& item : frame.items) {
        drawn.push_back(item.material);
    }
    return drawn;
}

TEST(RenderWorld, DrawsOpaqueItemsFirstThenTransparentOnesFromFarToNear) {
    RenderWorldFixture f;
    f.AddCamera();
    auto nearGlass = render_test::Colored({1, 1, 1, 0.5f});
    auto farGlass = render_test::Colored({1, 1, 1, 0.5f});
    auto middleGlass = render_test::Colored({1, 1, 1, 0.5f});
    auto wallA = render_test::Colored({1, 0, 0, 1});
    auto wallB = render_test::Colored({0, 1, 0, 1});
    // Registered in a mixed order: the near glass first, an opaque item between transparent ones.
    f.AddCube("Near glass", {0, 0, 5}, nearGlass);
    // Wall A is far behind Wall B, 30 against 3, yet is expected first: opaque items keep the
    // order they were added in and are not sorted by depth.
    f.AddCube("Wall A", {0, 0, 30}, wallA);
    f.AddCube("Far glass", {1, 0, 20}, farGlass);
    f.AddCube("Wall B", {0, 0, 3}, wallB);
    f.AddCube("Middle glass", {-1, 0, 10}, middleGlass);

    const engine::RecordedFrame& frame = f.Frame();
    const std::vector<const engine::Material*> expected = {wallA.get(), wallB.get(), farGlass.get(),
                                                           middleGlass.get(), nearGlass.get()};
    EXPECT_EQ(DrawnMaterials(frame), expected);
    // Depth is measured along the camera's view, not as a distance: the far glass is one unit to
    // the side, which would make its distance about 20.02.
    EXPECT_FLOAT_EQ(frame.items[2].viewDepth, 20.0f);
    EXPECT_EQ(f.world->Service<engine::RenderWorld>().LastDrawCount(), 5u);
}

TEST(RenderWorld, OrderOfTransparentItemsFollowsTheCameraAsItTurns) {
    RenderWorldFixture f;
    engine::Camera& camera = f.AddCamera({0, 0, 15});
    auto a = render_test::Colored({1, 1, 1, 0.5f});
    auto b = render_test::Colored({1, 1, 1, 0.5f});
    f.AddCube("A", {0, 0, 20}, a);
    f.AddCube("B", {0, 0, 30}, b);
    // From z = 15 looking forward, A is 5 deep and B 15, so B is the farther one and comes first.
    EXPECT_EQ(DrawnMaterials(f.Frame()), (std::vector<const engine::Material*>{b.get(), a.get()}));
    camera.transform().SetLocalPosition({0, 0, 40});
    // Turned round at z = 40, the camera sees A at depth 20 and B at 10, so the order flips
    // although neither cube has moved.
    camera.transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(DrawnMaterials(f.Frame()), (std::vector<const engine::Material*>{a.get(), b.get()}));
}

// Past the fog's end a mesh is the fog colour over a background of the same colour, unless
// it rises above the camera, where the sky's gradient lies behind it.
TEST(RenderWorld, SkipsWhatLiesWhollyInTheFogBelowTheCameraOnly) {
    // Both conditions must hold for a cube to be skipped: its nearest face lies past the fog's end
    // and its top stays below the camera. At z = 31 the near face is 30.5 deep and so past 30,
    // while at 30.4 it is 29.9 deep and still inside. At y = -0.4 the top reaches 0.1, above the
    // camera's height of 0, so the cube is drawn.
    struct Case {
        const char* name;
        glm::vec3 position;
        float alpha;
        bool drawn;
    };
    // The unit cube reaches half a unit from its centre; the fog ends 30 deep.
    const Case cases[] = {
        {"past the fog's end, below the camera", {0, -3, 31}, 1.0f, false},
        {"see-through, past the fog's end", {0, -3, 31}, 0.5f, false},
        {"its near face inside the fog", {0, -3, 30.4f}, 1.0f, true},
        {"past the fog's end, reaching the camera's height", {0, -0.4f, 31}, 1.0f, true},
        {"past the fog's end, above the camera", {0, 3, 31}, 1.0f, true}};
    for (const Case& c : cases) {
        RenderWorldFixture f;
        engine::Camera& camera = f.AddCamera();
        camera.fogStart = 16.0f;
        camera.fogEnd = 30.0f;
        f.AddCube(c.name, c.position, render_test::Colored({1, 0, 0, c.alpha}));
        EXPECT_EQ(f.Frame().items.size(), c.drawn ? 1u : 0u) << c.name;
    }
    // A fog that never thickens hides nothing.
    RenderWorldFixture f;
    engine::Camera& camera = f.AddCamera();
    // Start and end coincide, so there is no stretch over which fog could build up, and a cube far
    // past both values must still be drawn.
    camera.fogStart = 30.0f;
    camera.fogEnd = 30.0f;
    f.AddCube("far", {0, -3, 100}, render_test::Colored({1, 0, 0, 1}));
    EXPECT_EQ(f.Frame().items.size(), 1u);
}

TEST(RenderWorld, SkipsWhatLiesOutsideTheView) {
    RenderWorldFixture f;
    f.AddCamera();
    auto seen = render_test::Colored({1, 0, 0, 1});
    auto hidden = render_test::Colored({0, 0, 1, 1});
    f.AddCube("Ahead", {0, 0, 10}, seen);
    // The view is 6.5 wide at z = 10, so its left edge is at x = -3.25.
    f.AddCube("Half in at the left edge", {-3.5f, 0, 10}, seen);
    f.AddCube("Behind", {0, 0, -10}, hidden);
    f.AddCube("Far to the left", {-60, 0, 10}, hidden);
    f.AddCube("Far above", {0, 80, 10}, hidden);
    f.AddCube("Beyond the far plane", {0, 0, 2000}, hidden);
    // The cube spans z from -1.1 to -0.1, so even its nearest face is behind the camera.
    f.AddCube("Before the near plane", {0, 0, -0.6f}, hidden);
    const engine::RecordedFrame& frame = f.Frame();
    EXPECT_EQ(DrawnMaterials(frame),
              (std::vector<const engine::Material*>{seen.get(), seen.get()}));
}

// A unit cube whose stand-in differs from it by 0.01: on a 1280-pixel screen with the camera's
// 60 degree view, one unit one unit ahead covers about 1108 pixels, so 0.01 covers 2 pixels
// about 5.54 units ahead, measured to the cube's near face along the view.
TEST(RenderWorld, DrawsTheDistantStandInOnlyWhereTheDifferenceIsTooSmallToSee) {
    RenderWorldFixture f;
    f.AddCamera();
    auto material = render_test::Colored({1, 1, 1, 1});
    auto cube = render_test::UnitCube();
    // Same shape as the full cube but a separate mesh, so the pointer in the draw item tells which
    // of the two was chosen.
    auto plain = render_test::UnitCube();
    cube->distant = plain;
    cube->distantError = 0.01f;
    struct Case {
        const char* name;
        glm::vec3 position;
        float scale;
        bool distant;
    };
    const std::vector<Case> cases{
        {"near", {0, 0, 4}, 1.0f, false},
        {"just nearer than the limit", {0, 0, 5.9f}, 1.0f, false},
        {"just farther than the limit", {0, 0, 6.2f}, 1.0f, true},
        {"far", {0, 0, 12}, 1.0f, true},
        {"far but large", {0, 0, 12}, 4.0f, false},
        {"far and to the side", {2, 1, 12}, 1.0f, true},
        {"around the camera", {0, 0, 0.2f}, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MeshRenderer& renderer = f.AddCube(c.name, c.position, material);
        renderer.mesh = cube;
        renderer.transform().SetLocalScale(glm::vec3(c.scale));
        const engine::RecordedFrame& frame = f.Frame();
        ASSERT_EQ(frame.items.size(), 1u);
        EXPECT_EQ(frame.items[0].mesh, c.distant ? plain.get() : cube.get());
        // Objects stay in the world between cases, so this one is switched off to leave the next
        // case a single item.
        renderer.gameObject().SetActive(false);
    }
}

TEST(RenderWorld, DrawsOnlyEnabledRenderersOnActiveObjectsWithMeshAndMaterial) {
    RenderWorldFixture f;
    f.AddCamera();
    auto material = render_test::Colored({1, 1, 1, 1});
    engine::MeshRenderer& inactive = f.AddCube("Inactive", {0, 0, 10}, material);
    engine::MeshRenderer& disabled = f.AddCube("Disabled", {0, 0, 10}, material);
    engine::MeshRenderer& noMaterial = f.AddCube("No material", {0, 0, 10}, nullptr);
    engine::MeshRenderer& kept = f.AddCube("Kept", {0, 0, 10}, material);
    inactive.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    // Of four cubes at the same place only the last passes: the others lack an active object, an
    // enabled renderer or a material.
    EXPECT_EQ(f.Frame().items.size(), 1u);
    EXPECT_EQ(f.hooks.Backend().LastFrame().items[0].mesh, kept.mesh.get());

    inactive.gameObject().SetActive(true);
    disabled.SetEnabled(true);
    // Switching the two back on makes them drawable again, while the cube without a material stays
    // out, hence 3 and not 4.
    EXPECT_EQ(f.Frame().items.size(), 3u);
    f.world->DestroyImmediate(kept.gameObject());
    EXPECT_EQ(f.Frame().items.size(), 2u);
    (void)noMaterial;
}

TEST(RenderWorld, AFrameCarriesTheCameraSkyAndTheFirstLight) {
    RenderWorldFixture f;
    engine::Camera& camera = f.AddCamera({1, 2, 3});
    camera.skyTop = {0.1f, 0.2f, 0.3f, 1};
    camera.fogStart = 12.0f;
    camera.fogEnd = 34.0f;
    EXPECT_EQ(f.Frame().setup.lightIntensity, 0.0f);  // no light: ambient only

    engine::GameObject& sun = f.world->CreateObject("Sun");
    // Forward is +z without rotation, and 90 degrees about x turns it to -y, the direction checked
    // below.
    sun.transform().SetEulerAngles({90, 0, 0});  // shining straight down
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.intensity = 0.8f;
    const engine::FrameSetup& setup = f.Frame().setup;
    EXPECT_EQ(setup.skyTop, camera.skyTop);
    EXPECT_EQ(setup.fogStart, 12.0f);
    EXPECT_EQ(setup.fogEnd, 34.0f);
    EXPECT_EQ(setup.cameraPosition, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(setup.lightIntensity, 0.8f);
    EXPECT_NEAR(setup.lightDirection.y, -1.0f, 1e-5f);
    EXPECT_EQ(setup.view, camera.ViewMatrix());
}

class TriangleOverlay final : public engine::Overlay {
public:
    // Three vertices make one triangle, so the count passed in is the number the backend records
    // for this overlay.
    explicit TriangleOverlay(std::size_t count) : vertices(count * 3) {}
    void DrawOverlay(engine::RenderBackend& backend) override { backend.Draw2D(nullptr, vertices); }

private:
    std::vector<engine::Vertex2D> vertices;
};

TEST(RenderWorld, OverlaysDrawInRegistrationOrderEvenWithoutACamera) {
    RenderWorldFixture f;
    engine::RenderWorld& render = f.world->Service<engine::RenderWorld>();
    TriangleOverlay first(2);
    TriangleOverlay second(5);
    render.AddOverlay(first);
    render.AddOverlay(second);
    // Adding an overlay a second time must neither draw it twice nor move it behind the other, or
    // the recorded counts would not be 2 and then 5.
    render.AddOverlay(first);  // once only
    f.AddCube("Cube", {0, 0, 10}, render_test::Colored({1, 1, 1, 1}));
    const engine::RecordedFrame& frame = f.Frame();
    // Without a camera the cube is not drawn, but the overlays still are.
    EXPECT_TRUE(frame.items.empty());
    EXPECT_EQ(frame.triangles2D, (std::vector<std::size_t>{2, 5}));
    render.RemoveOverlay(first);
    EXPECT_EQ(f.Frame().Triangles2D(), 5u);
    // The overlays are locals destroyed before the fixture, so this one is taken out while it
    // still exists.
    render.RemoveOverlay(second);
}

TEST(RenderWorld, ACameraFacingRendererIsTurnedLikeTheCamera) {
    RenderWorldFixture f;
    engine::Camera& camera = f.AddCamera({0, 10, 0});
    camera.transform().SetEulerAngles({90, 0, 0});  // looking down
    engine::MeshRenderer& label = f.AddCube("Label", {0, 0, 0}, render_test::Colored({1, 1, 1, 1}));
    label.faceCamera = true;
    // Scaling x alone leaves the forward column at unit length, so the check on its y component
    // below can expect -1.
    label.transform().SetLocalScale({2, 1, 1});
    const engine::RecordedFrame& frame = f.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const glm::mat4 expected = camera.FacingMatrix(label.transform());
    EXPECT_EQ(frame.items[0].model, expected);
    // Its forward is the camera's: straight down.
    EXPECT_NEAR(glm::vec3(frame.items[0].model[2]).y, -1.0f, 1e-5f);
}

}  // namespace
