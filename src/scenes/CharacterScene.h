#pragma once
// "Character": the character selection screen. The builder makes the scene's structure; its
// tuning values come from data/scenes/Character.json (and the services' from Services.json).
//
// Objects by name (the keys of the data file):
//   the long-lived services of Services.h (score, coins, roster, sound)
//   "CharacterScroller"    the carousel's controller (CharacterScroller)
//   "MainCamera"           the view of the row, with the light "Sun"
//   "CharacterCanvas"      the screen: "backButton" (top left), the balance "TotalCoins" with
//                          its label "totalCoinsTxt" (top right), the title "Title", the price
//                          display "characterPriceUI" with "characterPriceTxt", and the buttons
//                          "unlockButton" and "selectButon" (bottom, one shown at a time)
namespace engine {
class World;
}

namespace game {

void BuildCharacterScene(engine::World& world);

}  // namespace game
