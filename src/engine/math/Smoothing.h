#pragma once
// Following a moving target smoothly: each frame moves a value part of the way, with a velocity
// the caller keeps between frames.
//
//   glm::vec3 velocity{0.0f};   // a member: one per follower
//   position = SmoothDamp(position, target, velocity, smoothTime, Time::DeltaTime());

#include <glm/vec3.hpp>

namespace engine {

// Damped smoothing: moves current toward target over about smoothTime seconds, like a
// critically damped spring. velocity is kept by the caller between calls (one per user).
// Computed in single precision; a step that would pass the target stops on it instead and
// clears the velocity.
[[nodiscard]] glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                                   float smoothTime, float deltaTime);

// The same formula for a single float.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime);

}  // namespace engine
