/*
 * Checks how a camera turns world points into viewport and screen points, and which camera Main
 * picks. A viewport point runs from 0 to 1 across the view with y upwards, a screen point is the
 * same scaled by the screen size, and z carries the distance ahead through both. The screen size
 * is either set on the RenderWorld service or taken from a rendered frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "support/RenderFixture.h"

namespace {

using render_test::RenderWorldFixture;

using render_test::EPS;
using render_test::ExpectNear;

struct Placement {
    glm::vec3 position;
    glm::vec3 euler;
};

TEST(Camera, APointStraightAheadMapsToTheViewportCentreAtItsDistance) {
    const Placement placements[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 5, -2}, {30, 0, 0}},
        {{-1, 8, 4}, {45, 120, 0}},
        {{0, 2, 0}, {10, -30, 25}},
    };
    for (const Placement& p : placements) {
        RenderWorldFixture f;
        engine::Camera& camera = f.AddCamera(p.position);
        camera.transform().SetEulerAngles(p.euler);
        // The point is built from the camera's own position and forward axis, so the placement
        // must cancel out: 7.5 units ahead gives z 7.5 whatever the angles.
        const glm::vec3 ahead = camera.transform().Position() + camera.transform().Forward() * 7.5f;
        ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.5f});
    }
}

TEST(Camera, ViewportAxesFollowTheCamerasRightAndUp) {
    RenderWorldFixture f;
    engine::Camera& camera = f.AddCamera();
    camera.transform().SetEulerAngles({0, 90, 0});  // looking along world +x; right is -z
    const glm::vec3 right = camera.transform().Right();
    const glm::vec3 up = camera.transform().Up();
    const glm::vec3 ahead = camera.transform().Forward() * 10.0f;
    EXPECT_GT(camera.WorldToViewportPoint(ahead + right).x, 0.5f);
    EXPECT_LT(camera.WorldToViewportPoint(ahead - right).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint(ahead + up).y, 0.5f);
    EXPECT_LT(camera.WorldToViewportPoint(ahead - up).y, 0.5f);
    // A point behind the camera has a negative distance.
    EXPECT_LT(camera.WorldToViewportPoint(-ahead).z, 0.0f);
}

TEST(Camera, TheEdgesOfTheFieldOfViewAreTheViewportEdges) {
    RenderWorldFixture f;
    f.world->Service<engine::RenderWorld>().SetScreenSize({400, 300});
    engine::Camera& camera = f.AddCamera();
    camera.fieldOfView = 50.0f;
    const float d = 4.0f;
    // fieldOfView is the full vertical angle, so half of its 50 degrees bounds the upper half of
    // the view: 4 * tan(25 degrees) is about 1.865. The width follows from the 400 by 300 screen,
    // about 2.487.
    const float halfHeight = d * std::tan(glm::radians(25.0f));
    const float halfWidth = halfHeight * 400.0f / 300.0f;
    ExpectNear(camera.WorldToViewportPoint({0, halfHeight, d}), {0.5f, 1.0f, d});
    ExpectNear(camera.WorldToViewportPoint({-halfWidth, -halfHeight, d}), {0.0f, 0.0f, d});
    ExpectNear(camera.WorldToScreenPoint({halfWidth, 0, d}), {400.0f, 150.0f, d});
}

TEST(Camera, ScreenAndViewportPointsConvertAtTheRenderedScreenSize) {
    RenderWorldFixture f({400, 300});
    engine::Camera& camera = f.AddCamera();
    f.Frame();  // the rendered frame sets the screen size
    ASSERT_EQ(f.world->Service<engine::RenderWorld>().ScreenSize(), glm::ivec2(400, 300));
    // 0.25 * 400 = 100 and 0.75 * 300 = 225; z passes through unscaled.
    ExpectNear(camera.ViewportToScreenPoint({0.25f, 0.75f, 3.0f}), {100.0f, 225.0f, 3.0f});
    ExpectNear(camera.ScreenToViewportPoint({100.0f, 225.0f, 3.0f}), {0.25f, 0.75f, 3.0f});
    ExpectNear(camera.ScreenToViewportPoint({400.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 6}), {200.0f, 150.0f, 6.0f});
    EXPECT_NEAR(camera.Aspect(), 4.0f / 3.0f, EPS);
}

TEST(Camera, MainPrefersAnEnabledCameraTaggedMainCamera) {
    RenderWorldFixture f;
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    engine::Camera& plain = f.world->CreateObject("Plain").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &plain);
    // The camera from AddCamera wins although the plain one was made earlier, so the order of
    // creation does not decide.
    engine::Camera& tagged = f.AddCamera();
    EXPECT_EQ(engine::Camera::Main(), &tagged);
    // Disabling the component and deactivating its object must each take the camera out of the
    // choice, so it is enabled again in between to test the second cause alone.
    tagged.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), &plain);
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), &plain);
    plain.gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
