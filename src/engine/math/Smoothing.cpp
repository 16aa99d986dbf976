/*
 * Eases a position or a number toward a target without overshooting, one step per call. Both
 * overloads take their step constants from Factors and write the new velocity back through the
 * reference, so the caller must pass that same variable again next time.
 */
#include "engine/math/Smoothing.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {

struct DampFactors {
    float omega;
    float decay;
};

// The fraction approximates exp(-x) and stays below 1 for positive x, so a long frame cannot blow
// up. With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and decay about 0.67.
DampFactors Factors(float smoothTime, float deltaTime) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return {omega, decay};
}

}  // namespace

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    const DampFactors f = Factors(smoothTime, deltaTime);
    const glm::vec3 delta = current - target;
    const glm::vec3 temp = (velocity + f.omega * delta) * deltaTime;
    velocity = (velocity - f.omega * temp) * f.decay;
    glm::vec3 result = target + (delta + temp) * f.decay;
    // Positive only when the result lies beyond the target as seen from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const DampFactors f = Factors(smoothTime, deltaTime);
    const float delta = current - target;
    const float temp = (velocity + f.omega * delta) * deltaTime;
    velocity = (velocity - f.omega * temp) * f.decay;
    float result = target + (delta + temp) * f.decay;
    if ((target - current) * (result - target) > 0.0f) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace engine
