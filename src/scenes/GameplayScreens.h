#pragma once
// The gameplay scene's screens: one canvas laid out for a portrait phone (720x1280 reference
// units) with the start and game-over screen, the in-game display, the revive offer and the
// coin pop-up, every button bound to its UIManager handler.
namespace engine {
class World;
}

namespace game {

class UIManager;

UIManager& BuildGameplayScreens(engine::World& world);
// Makes the sprites the screens use, so that BuildGameplayScreens finds them made: meant for a
// worker thread at start-up, while the window opens. `FirstScreen`: those of the start screen
// and the in-game display; `Later`: the rest.
enum class ScreenArt { FirstScreen, Later };
void PrepareScreenArt(ScreenArt which);

}  // namespace game
