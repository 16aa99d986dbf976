#pragma once
// Cartoon eyes looking toward -z: a white, a dark pupil and a glint.
#include <glm/glm.hpp>

#include "scenes/art/MeshBuilder.h"

namespace game::art {

// A pair of eyes mirrored about x = 0; `center` is the right eye (x > 0).
void AddEyes(MeshBuilder& b, glm::vec3 center, float radius);
// A pair of plain dark oval eyes (no white), for ghosts and the like.
void AddDotEyes(MeshBuilder& b, glm::vec3 center, glm::vec2 radii);

}  // namespace game::art
