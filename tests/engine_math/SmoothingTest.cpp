/*
 * Checks the damped approach to a target, for numbers and vectors, first as single steps against
 * known values and then over many frames. The velocity is passed by reference and carries the
 * motion from one step to the next, so the tests check it along with the returned position.
 */
#include "engine/math/Smoothing.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Expected values worked out by hand from the damping formula, in double precision.
struct FloatCase {
    // The first row is what goes into a step, the second the position and velocity expected after
    // it.
    float current, target, velocity, smoothTime, deltaTime;
    float result, newVelocity;
};

TEST(SmoothDamp, FloatStepMatchesHandComputedValues) {
    const FloatCase cases[] = {
        {0.0f, 10.0f, 0.0f, 1.0f, 0.1f, 0.17263406f, 3.2757886f},
        {5.0f, -3.0f, 2.0f, 0.3f, 1.0f / 60.0f, 4.9850962f, -3.7124565f},
    };
    for (const FloatCase& c : cases) {
        // A copy, because the step overwrites the velocity it is given and the case is const.
        float velocity = c.velocity;
        const float result = SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.deltaTime);
        EXPECT_NEAR(result, c.result, 1e-5f);
        EXPECT_NEAR(velocity, c.newVelocity, 1e-5f);
    }
}

TEST(SmoothDamp, VectorStepMatchesHandComputedValues) {
    glm::vec3 velocity(1.0f, 0.0f, -1.0f);
    const glm::vec3 result =
        SmoothDamp(glm::vec3(0.0f), glm::vec3(10.0f, -4.0f, 2.0f), velocity, 0.5f, 0.02f);
    EXPECT_NEAR(result.x, 0.04793535f, 1e-5f);
    EXPECT_NEAR(result.y, -0.01178856f, 1e-5f);
    EXPECT_NEAR(result.z, -0.01256966f, 1e-5f);
    EXPECT_NEAR(velocity.x, 3.8035720f, 1e-4f);
    EXPECT_NEAR(velocity.y, -1.1816923f, 1e-4f);
    EXPECT_NEAR(velocity.z, -0.2584952f, 1e-4f);
}

TEST(SmoothDamp, StepThatWouldPassTheTargetStopsOnItAndClearsVelocity) {
    // At 100 units a second a step of 0.1 s would run far past the target at 1. The result is put
    // on the target and the velocity cleared, or the next step would carry on beyond it.
    float velocity = 100.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    glm::vec3 velocity3(0.0f, 0.0f, 100.0f);
    const glm::vec3 target(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(0.0f), target, velocity3, 1.0f, 0.1f), target);
    EXPECT_EQ(velocity3, glm::vec3(0.0f));
}

TEST(SmoothDamp, RepeatedStepsApproachTheTargetWithoutPassingIt) {
    glm::vec3 position(0.0f);
    glm::vec3 velocity(0.0f);
    const glm::vec3 target(3.0f, -2.0f, 40.0f);
    for (int frame = 0; frame < 600; ++frame) {
        position = SmoothDamp(position, target, velocity, 0.3f, 1.0f / 60.0f);
        // The motion starts at the origin, so target is also the direction of travel. The dot
        // product turns negative once the position is beyond the target along it.
        ASSERT_GE(glm::dot(target - position, target), 0.0f) << "passed at frame " << frame;
    }
    EXPECT_NEAR(glm::distance(position, target), 0.0f, 1e-3f);
}

TEST(SmoothDamp, ZeroSmoothTimeIsTreatedAsTinyAndLandsOnTheTarget) {
    float velocity = 0.0f;
    const float result = SmoothDamp(0.0f, 5.0f, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_NEAR(result, 5.0f, 1e-3f);
    // Even with next to no smoothing time the step may fall slightly short but not overshoot.
    EXPECT_LE(result, 5.0f);
}

}  // namespace
}  // namespace engine
