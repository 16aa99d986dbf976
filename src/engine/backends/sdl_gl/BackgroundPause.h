#pragma once
// BackgroundPause: what happens when the player looks away (the window loses focus or is
// minimized, the app goes to the background) and comes back.
//
// Away: the world takes no step at all (no Update, no routines, no contacts, no time), every
// sound holds where it is, held buttons and keys are let go (their release would otherwise
// never arrive) and stored progress is written, since an app in the background may be killed
// without another word.
//
// Back, while the game asks to hold on return (Input::HoldOnReturn: play is under way): the
// game still holds, showing "Paused" over its last frame, until the player taps, clicks or
// presses Space; then it counts down 3, 2, 1 (COUNT_DOWN_SECONDS in all, the world still
// held) and only then do time, routines and the sounds that were playing go on exactly where
// they stopped. Back on a screen where nothing runs against the player (menus), the game goes
// on at once, with no card. A pause the game had set itself stays when the player goes on.
//
// Times are seconds of any steady clock, given by the caller.
namespace engine {

class World;

class BackgroundPause {
public:
    enum class Reason { FocusLost, Minimized, Background };
    static constexpr int COUNT_DOWN_FROM = 3;
    static constexpr double COUNT_DOWN_SECONDS = 1.5;

    explicit BackgroundPause(World& world) : world(world) {}

    // Each reason is set and cleared by its own events; the game is away while any is set.
    void Set(Reason reason, bool on);
    [[nodiscard]] bool Away() const { return focusLost || minimized || background; }
    // Away, back but not yet told to go on, or counting down: the world must not be stepped.
    [[nodiscard]] bool Holding() const { return Away() || waitingToGoOn || countingDown; }
    // Back and waiting for the player (the "Paused" card is up).
    [[nodiscard]] bool Waiting() const { return !Away() && waitingToGoOn; }
    [[nodiscard]] bool CountingDown() const { return !Away() && countingDown; }
    // The player's tap, click or Space once the game is back: the count-down begins. Ignored
    // while still away or when nothing waits for it.
    void GoOn(double now);
    // Ends the count-down once its time is up.
    void Tick(double now);
    // The number the count-down shows at `now`: COUNT_DOWN_FROM down to 1.
    [[nodiscard]] int CountDownNumber(double now) const;

private:
    void GoAway();
    void Resume();

    World& world;
    bool focusLost = false;
    bool minimized = false;
    bool background = false;
    bool waitingToGoOn = false;
    bool countingDown = false;
    double countDownEnds = 0.0;
    bool pausedBefore = false;
};

}  // namespace engine
