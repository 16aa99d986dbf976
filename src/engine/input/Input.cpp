#include "engine/input/Input.h"

namespace engine {

Input& Input::Current() {
    return World::Current().Service<Input>();
}

bool Input::GetPointerDown() {
    return Current().PointerDown();
}

bool Input::GetPointer() {
    return Current().PointerHeld();
}

bool Input::GetPointerUp() {
    return Current().PointerUp();
}

glm::vec2 Input::PointerPosition() {
    return Current().Position();
}

bool Input::GetKey(Key key) {
    return Current().KeyHeld(key);
}

bool Input::GetKeyDown(Key key) {
    return Current().KeyPressed(key);
}

void Input::BeginFrame() {
    pointerDown = false;
    pointerUp = false;
    keysDown.fill(false);
}

void Input::PointerPress(glm::vec2 at) {
    position = at;
    if (!pointerHeld) {
        pointerDown = true;
        pointerHeld = true;
    }
}

void Input::PointerMove(glm::vec2 at) {
    position = at;
}

void Input::PointerRelease(glm::vec2 at) {
    position = at;
    if (pointerHeld) {
        pointerUp = true;
        pointerHeld = false;
    }
}

void Input::KeyPress(Key key) {
    if (!keys[Index(key)]) {
        keys[Index(key)] = true;
        keysDown[Index(key)] = true;
    }
}

void Input::KeyRelease(Key key) {
    keys[Index(key)] = false;
}

void Input::ReleaseAll() {
    if (pointerHeld) {
        pointerUp = true;
        pointerHeld = false;
    }
    keys.fill(false);
}

}  // namespace engine
