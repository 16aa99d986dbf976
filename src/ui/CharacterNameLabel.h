#pragma once
// CharacterNameLabel: shows the name of the character the carousel has centred (or is
// centring) on its object's Text, so the player knows whom a price or a button is for.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CharacterScroller;

class CharacterNameLabel : public engine::ComponentT<CharacterNameLabel> {
public:
    engine::Ref<CharacterScroller> scroller;

    void Update() override;
};

}  // namespace game
