#pragma once
// Light: the scene's directional light. Its light travels along its object's forward (+z); the
// ambient colour lights every surface from all sides. The first enabled light on an active
// object lights the frame.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public ComponentT<Light> {
public:
    Color color{1.0f, 0.97f, 0.92f, 1};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1};

    // The way the light travels, in world space.
    [[nodiscard]] glm::vec3 Direction() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
