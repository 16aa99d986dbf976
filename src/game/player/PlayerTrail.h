#pragma once
// PlayerTrail: a fading ribbon behind the character, drawn from where the trail object has been
// in the last frames. It sits on the character's trail object, which the character keeps
// unrotated, so the ribbon is built in world axes around the object's own position.
//
// The ribbon lies flat across the x axis and narrows and fades toward its tail. Its mesh keeps
// a fixed number of points, so a running trail allocates nothing.
#include <array>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Mesh;
}

namespace game {

class PlayerTrail : public engine::ComponentT<PlayerTrail> {
public:
    static constexpr int POINTS = 16;

    float width = 0.45f;
    engine::Color color{1.0f, 1.0f, 1.0f, 0.6f};

    // Positions sampled so far, newest first (for tests).
    [[nodiscard]] int SampleCount() const { return samples; }
    [[nodiscard]] glm::vec3 Sample(int age) const;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    void Remember(glm::vec3 position);
    void RebuildMesh();

    std::array<glm::vec3, POINTS> history{};
    int newest = 0;
    int samples = 0;
    std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace game
