#pragma once
// BackgroundPause: what happens when the player looks away (the window loses focus or is
// minimized, the app goes to the background) and comes back.
//
// Away: game time stops, every sound holds where it is, held buttons and keys are let go (their
// release would otherwise never arrive) and stored progress is written, since an app in the
// background may be killed without another word. Back: time runs on and the sounds that were
// playing go on. A pause the game had set itself stays when the player returns.
namespace engine {

class World;

class BackgroundPause {
public:
    enum class Reason { FocusLost, Minimized, Background };

    explicit BackgroundPause(World& world) : world(world) {}

    // Each reason is set and cleared by its own events; the game is away while any is set.
    void Set(Reason reason, bool on);
    [[nodiscard]] bool Away() const { return focusLost || minimized || background; }

private:
    void GoAway();
    void ComeBack();

    World& world;
    bool focusLost = false;
    bool minimized = false;
    bool background = false;
    bool pausedBefore = false;
};

}  // namespace engine
