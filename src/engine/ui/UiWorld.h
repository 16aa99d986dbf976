#pragma once
// UiWorld: the enabled canvases of one World and what the pointer does to their buttons.
// Canvases add themselves while enabled; their Update calls ProcessPointer, which acts once
// per frame however many canvases there are.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Button;
class Canvas;

class UiWorld final : public WorldService {
public:
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // The topmost object catching a point across the canvases (the later canvas on top).
    [[nodiscard]] GameObject* HitTest(glm::vec2 point, glm::ivec2 screen) const;
    // The same at the pointer's position, for the World's last drawable size.
    [[nodiscard]] GameObject* HitTest(World& world) const;
    [[nodiscard]] bool PressBeganOverWidget(World& world);

    // Presses, holds and clicks buttons with this frame's pointer.
    void ProcessPointer(World& world);

private:
    [[nodiscard]] Button* ButtonAt(World& world) const;
    void NotePress(World& world);
    void LetGo();

    std::vector<Ref<Canvas>> canvases;  // in draw order: by sorting order, then as enabled
    Ref<Button> pressed;
    static constexpr uint64_t NEVER = ~uint64_t(0);
    uint64_t processedFrame = NEVER;
    uint64_t pressCheckedFrame = NEVER;
    bool pressOverWidget = false;
};

}  // namespace engine
