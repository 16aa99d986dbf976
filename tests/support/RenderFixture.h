#pragma once
// Small helpers for render tests: a TestWorld whose frames render on the headless backend, and
// builders for a camera, a cube and a renderer.
#include <memory>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace render_test {

inline constexpr float EPS = 1e-4f;

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

// A cube of edge 1 centred on its origin (12 triangles).
inline std::shared_ptr<engine::Mesh> UnitCube() {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int i = 0; i < 8; ++i) {
        mesh->vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                    (i & 4) ? 0.5f : -0.5f);
    }
    mesh->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

inline std::shared_ptr<engine::Material> Colored(engine::Color color) {
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    return material;
}

class RenderWorldFixture {
public:
    explicit RenderWorldFixture(glm::ivec2 screen = {720, 1280},
                                engine::HeadlessDrawing drawing = engine::HeadlessDrawing::Record)
        : hooks(screen, drawing) {
        world->SetHooks(&hooks);
    }
    ~RenderWorldFixture() { world->SetHooks(nullptr); }

    // A camera at `position` looking along +z, tagged as the main one.
    engine::Camera& AddCamera(glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject& object = world->CreateObject("Main Camera");
        object.tag = "MainCamera";
        object.transform().SetLocalPosition(position);
        return object.AddComponent<engine::Camera>();
    }

    engine::MeshRenderer& AddCube(const char* name, glm::vec3 position,
                                  std::shared_ptr<engine::Material> material) {
        engine::GameObject& object = world->CreateObject(name);
        object.transform().SetLocalPosition(position);
        return object.AddComponent<engine::MeshRenderer>(UnitCube(), std::move(material));
    }

    void Step(int frames) { world.Step(frames); }

    // Steps one frame and gives what was drawn.
    const engine::RecordedFrame& Frame() {
        world.Step();
        return hooks.Backend().LastFrame();
    }

    testing_support::TestWorld world;
    engine::HeadlessHooks hooks;
};

}  // namespace render_test
