/*
 * Sets the common stage for tests of widgets. The constructor hooks up the pointer and creates the
 * canvas, AddRect hangs objects below it, and AddButton builds on AddRect. A test then queues
 * events counted from Next() and steps the world, or asks the canvas directly. To see what is
 * drawn, it passes a RecordingBackend to RenderWorld::RenderFrame and reads the calls in draw
 * order.
 */
#pragma once
// A World with a scripted pointer and one canvas, and helpers to lay widgets out on it.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWorld.h"
#include "support/TestWorld.h"

namespace ui_test {

// Records the 2D calls of a frame: the texture and the triangles of each, as handed over.
class RecordingBackend final : public engine::RenderBackend {
public:
    // The vertices are a copy, but the texture is only a pointer that the record does not own.
    struct Call {
        const engine::Texture* texture;
        std::vector<engine::Vertex2D> vertices;
    };

    explicit RecordingBackend(glm::ivec2 size = {720, 1280}) : size(size) {}

    [[nodiscard]] glm::ivec2 DrawableSize() const override { return size; }
    // Cleared at the start of a frame rather than at its end, so the calls can still be read once
    // the frame is over.
    void BeginFrame(const engine::FrameSetup&) override { calls.clear(); }
    void DrawMesh(const engine::DrawItem&) override {}
    void Draw2D(const engine::Texture* texture,
                std::span<const engine::Vertex2D> triangles) override {
        // The span only views the caller's memory, so the vertices are copied to outlast this
        // call.
        calls.push_back({texture, {triangles.begin(), triangles.end()}});
    }
    void EndFrame() override {}
    // There is no image to read, so it reports failure and leaves the outputs untouched.
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void Present() override {}

    glm::ivec2 size;
    std::vector<Call> calls;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world->SetHooks(&pointer);
        canvasObject = &world->CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    // Members are destroyed in reverse order, the pointer before the world, so the world must drop
    // it first.
    ~UiFixture() override { world->SetHooks(nullptr); }

    // The frame number of the World's next Step.
    [[nodiscard]] uint64_t Next() { return world->Clock().frameCount + 1; }

    // Without a parent the object goes directly under the canvas. Siblings draw in the order they
    // are added, so later calls lie on top.
    engine::GameObject& AddRect(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, engine::GameObject* parent = nullptr) {
        engine::GameObject& object =
            world->CreateObject(name, &(parent ? *parent : *canvasObject).transform());
        object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
        return object;
    }

    // Pass null for clicks when the count does not matter. Otherwise the listener keeps the raw
    // pointer, so the counter has to live for as long as the button can be clicked.
    engine::Button& AddButton(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, int* clicks, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = AddRect(name, anchor, position, size, parent);
        object.AddComponent<engine::Image>();
        engine::Button& button = object.AddComponent<engine::Button>();
        if (clicks) {
            button.AddListener([clicks] { ++*clicks; });
        }
        return button;
    }

    // The centre of an object on screen, in drawable pixels (y up).
    [[nodiscard]] glm::vec2 CenterOf(const engine::GameObject& object) const {
        const auto rect = canvas->ScreenRect(object, canvas->ScreenSize());
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the next line returns (-1, -1), a point off the screen.
        EXPECT_TRUE(rect.has_value()) << object.name << " is not visible";
        return rect ? rect->Center() : glm::vec2(-1.0f);
    }

    testing_support::TestWorld world;
    engine::ScriptedPointer pointer;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
