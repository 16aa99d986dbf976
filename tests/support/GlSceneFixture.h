/*
 * Gives tests a world with one camera and one light and draws it through a real GL context,
 * reading the picture back as a Frame. SetUp makes the context first, then the camera and light
 * the other helpers rely on. A test adds meshes with AddRenderer, then either draws the whole
 * world with RenderWorldFrame or passes Setup to the backend itself. Screen tells it where a world
 * point lands in the picture.
 */
#pragma once
// A World with a camera and a light, drawn by a real GL backend on the offscreen driver.
// Parameterized by the context: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (the phone's path).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "support/OffscreenGl.h"
#include "support/TestWorld.h"

namespace render_gl_test {

inline constexpr glm::ivec2 SCREEN{120, 200};
inline const engine::Color SKY_TOP{0.2f, 0.4f, 0.9f, 1};
inline const engine::Color SKY_BOTTOM{0.9f, 0.8f, 0.6f, 1};

// Each call makes a separate material, so a test can change one without touching another object's
// look.
inline std::shared_ptr<engine::Material> MakeMaterial(engine::Color color, bool unlit = false) {
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    material->unlit = unlit;
    return material;
}

// The bool parameter picks the context: true for OpenGL ES, false for desktop GL.
class GlSceneTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        gl = std::make_unique<OffscreenGl>(SCREEN, GetParam());
        if (!gl->Ok()) {
            // The skip returns from SetUp at once and the test body does not run, so camera and
            // light staying null does no harm.
            GTEST_SKIP() << "no GL context on the offscreen driver: " << gl->Error();
        }
        // The same size as the GL context, so the world and the picture read back agree on pixels.
        world->Service<engine::RenderWorld>().SetScreenSize(SCREEN);
        engine::GameObject& eye = world->CreateObject("Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -4});
        camera = &eye.AddComponent<engine::Camera>();
        camera->skyTop = SKY_TOP;
        camera->skyBottom = SKY_BOTTOM;
        // Travels along +z, straight onto the faces that look at the camera.
        light = &world->CreateObject("Light").AddComponent<engine::Light>();
        light->color = {1, 1, 1, 1};
        light->intensity = 0.5f;
        light->ambient = {0.2f, 0.2f, 0.2f, 1};
    }

    engine::MeshRenderer& AddRenderer(std::shared_ptr<engine::Mesh> mesh,
                                      std::shared_ptr<engine::Material> material,
                                      glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        // The mesh's name is read here, before the pointer is moved into the renderer below, so
        // mesh must not be null.
        engine::GameObject& object = world->CreateObject(mesh->name);
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        return object.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    }

    Frame RenderWorldFrame() {
        engine::RenderWorld::RenderFrame(*world, gl->Backend());
        return gl->Read();
    }

    [[nodiscard]] glm::vec3 Screen(glm::vec3 worldPoint) const {
        return camera->WorldToScreenPoint(worldPoint);
    }

    // The frame description RenderWorld would make, for tests that call the backend directly.
    [[nodiscard]] engine::FrameSetup Setup() const {
        engine::FrameSetup setup;
        setup.view = camera->ViewMatrix();
        setup.projection = camera->ProjectionMatrix(camera->Aspect());
        setup.cameraPosition = camera->transform().Position();
        setup.lightDirection = light->Direction();
        setup.lightColor = light->color;
        setup.lightIntensity = light->intensity;
        setup.ambient = light->ambient;
        // The sky comes from the constants, not the camera: a test that changes camera->skyTop
        // must change it in the returned setup too.
        setup.skyTop = SKY_TOP;
        setup.skyBottom = SKY_BOTTOM;
        return setup;
    }

    testing_support::TestWorld world;
    std::unique_ptr<OffscreenGl> gl;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

// GoogleTest needs a unique name for each parameter value, and the two bools give two.
inline std::string ApiName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Gles" : "Desktop";
}

}  // namespace render_gl_test
