/*
 * Builds pairs of eyes from flattened icospheres pushed into the caller's builder, one pass per
 * side with only the centre's x mirrored. The layers depend on their depth: each smaller sphere is
 * shifted further toward -z, so it breaks through the surface behind it.
 */
#include "scenes/art/Eyes.h"

#include "common/Palette.h"

namespace game::art {

void AddEyes(MeshBuilder& b, glm::vec3 center, float radius) {
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 c{center.x * side, center.y, center.z};
        b.Icosphere(radius, 1, palette::EYE_WHITE, Place(c, {}, {1.0f, 1.1f, 0.45f}));
        // The pupils look a little inward and down, which reads as friendly.
        const glm::vec3 pupil =
            c + glm::vec3(-side * radius * 0.12f, -radius * 0.1f, -radius * 0.32f);
        // The pupil's front reaches 0.32 + 0.6 * 0.4 = 0.56 radii, past the white's 0.45; with
        // less it would sink inside.
        b.Icosphere(radius * 0.6f, 1, palette::EYE_DARK, Place(pupil, {}, {1.0f, 1.1f, 0.4f}));
        // Not multiplied by side, so both glints sit toward +x.
        const glm::vec3 glint = pupil + glm::vec3(radius * 0.2f, radius * 0.25f, -radius * 0.22f);
        b.Icosphere(radius * 0.2f, 0, palette::EYE_WHITE, Place(glint, {}, {1.0f, 1.0f, 0.5f}));
    }
}

void AddDotEyes(MeshBuilder& b, glm::vec3 center, glm::vec2 radii) {
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 c{center.x * side, center.y, center.z};
        b.Icosphere(1.0f, 1, palette::EYE_DARK, Place(c, {}, {radii.x, radii.y, radii.x * 0.5f}));
        b.Icosphere(radii.x * 0.3f, 0, palette::EYE_WHITE,
                    Place(c + glm::vec3(radii.x * 0.3f, radii.y * 0.4f, -radii.x * 0.4f)));
    }
}

}  // namespace game::art
