#pragma once
// BackgroundPause: what happens when the player looks away (the window loses focus or is
// minimized, the app goes to the background) and comes back.
//
// Away: the world takes no step at all (no Update, no routines, no contacts, no time), every
// sound holds where it is, held buttons and keys are let go (their release would otherwise
// never arrive) and stored progress is written, since an app in the background may be killed
// without another word. Back: the game still holds, showing "Paused" over its last frame, until
// the player taps, clicks or presses Space; then time, routines and the sounds that were
// playing go on exactly where they stopped. A pause the game had set itself stays when the
// player goes on.
namespace engine {

class World;

class BackgroundPause {
public:
    enum class Reason { FocusLost, Minimized, Background };

    explicit BackgroundPause(World& world) : world(world) {}

    // Each reason is set and cleared by its own events; the game is away while any is set.
    void Set(Reason reason, bool on);
    [[nodiscard]] bool Away() const { return focusLost || minimized || background; }
    // Away, or back but not yet told to go on: the world must not be stepped.
    [[nodiscard]] bool Holding() const { return Away() || waitingToGoOn; }
    // The player's tap, click or Space once the game is back; ignored while still away.
    void GoOn();

private:
    void GoAway();

    World& world;
    bool focusLost = false;
    bool minimized = false;
    bool background = false;
    bool waitingToGoOn = false;
    bool pausedBefore = false;
};

}  // namespace engine
