#pragma once
// The game's scenes by name: "Gameplay" (the game) and "Character" (the character selection
// screen).

namespace game {

// Registers the builders of the game's scenes with the engine's scene manager.
void RegisterGameScenes();

// When on, every load of the gameplay scene starts a run at once, as the play button would
// (--autostart: headless runs and demos).
void SetAutostart(bool on);
[[nodiscard]] bool AutostartEnabled();

}  // namespace game
