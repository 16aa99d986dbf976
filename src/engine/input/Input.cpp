/*
 * Turns fed pointer and key events into held state plus one-frame edges, which the static
 * accessors read from the current World's service. Feeding calls record the raw event first, then
 * update the state, so even events that change nothing reach the recording.
 */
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

// Held state and position carry over; clearing after feeding would lose the new edges.
void Input::BeginFrame() {
    pointerDown = false;
    pointerUp = false;
    keysDown.fill(false);
}

void Input::Note(FedEvent::Kind kind, glm::vec2 at, Key key) {
    if (recording) {
        recording->push_back({World::Current().Clock().frameCount, kind, at, key});
    }
}

void Input::PointerPress(glm::vec2 at) {
    Note(FedEvent::Kind::Press, at);
    position = at;
    // A second press while held moves the position but raises no new edge.
    if (!pointerHeld) {
        pointerDown = true;
        pointerHeld = true;
    }
}

void Input::PointerMove(glm::vec2 at) {
    Note(FedEvent::Kind::Move, at);
    position = at;
}

void Input::PointerRelease(glm::vec2 at) {
    Note(FedEvent::Kind::Release, at);
    position = at;
    // A release without a held press sets no edge.
    if (pointerHeld) {
        pointerUp = true;
        pointerHeld = false;
    }
}

void Input::KeyPress(Key key) {
    Note(FedEvent::Kind::KeyDown, position, key);
    if (!keys[Index(key)]) {
        keys[Index(key)] = true;
        keysDown[Index(key)] = true;
    }
}

void Input::KeyRelease(Key key) {
    Note(FedEvent::Kind::KeyUp, position, key);
    // keysDown stays set, so a tap within one poll still reads as pressed.
    keys[Index(key)] = false;
}

void Input::ReleaseAll() {
    // Recorded as the releases a replay must feed to end up the same.
    if (recording) {
        // Must run before the clearing below, since the held flags decide which releases are
        // recorded.
        if (pointerHeld) {
            Note(FedEvent::Kind::Release, position);
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i]) {
                Note(FedEvent::Kind::KeyUp, position, static_cast<Key>(i));
            }
        }
    }
    if (pointerHeld) {
        pointerUp = true;
        pointerHeld = false;
    }
    keys.fill(false);
}

}  // namespace engine
