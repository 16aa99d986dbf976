#pragma once
// The game's scenes by name: "Gameplay" (the game) and "Character" (the character selection
// screen).

namespace engine {
class SceneManager;
}

namespace game {

// Registers the builders of the game's scenes with a World's scene manager.
void RegisterGameScenes(engine::SceneManager& scenes);

// A service of the World: when on, every load of the gameplay scene starts a run at once, as
// the play button would (--autostart: headless runs and demos).
struct Autostart {
    bool on = false;
};

}  // namespace game
