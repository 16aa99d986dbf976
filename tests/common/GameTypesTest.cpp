#include "common/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The names reports give: a replay or a script compares them as text.
TEST(GameTypes, EachGameStateHasItsOwnName) {
    struct Case {
        game::GameState state;
        const char* name;
    };
    for (const Case c :
         {Case{game::GameState::Prepare, "Prepare"}, Case{game::GameState::Playing, "Playing"},
          Case{game::GameState::Revive, "Revive"}, Case{game::GameState::GameOver, "GameOver"}}) {
        EXPECT_EQ(std::string(game::GameStateName(c.state)), c.name);
    }
}

}  // namespace
