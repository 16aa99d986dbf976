// Names are upper-cased by Unicode rules for their owned flags, whatever the machine's locale.
#include "progress/TextCase.h"

#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "progress/CharacterInfo.h"
#include "progress/CoinManager.h"
#include "support/TestWorld.h"

namespace {

TEST(TextCase, UpperCasesByUnicodeRules) {
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        {"Robot", "ROBOT"},
        {"Zo\xC3\xAB", "ZO\xC3\x8B"},  // Zoë
        {"Stra\xC3\x9F"
         "e",
         "STRASSE"},               // ß becomes two letters
        {"\xC3\xBF", "\xC5\xB8"},  // ÿ to Ÿ, outside Latin-1
        {"\xC4\x8D"
         "a\xC4\x87",
         "\xC4\x8C"
         "A\xC4\x86"},  // čać: alternating pairs
        {"\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xCE\xA9\xCE\x9C\xCE\x88\xCE\x93\xCE\x91"},
        {"\xD0\xB6\xD1\x91\xD0\xBB", "\xD0\x96\xD0\x81\xD0\x9B"},  // жёл
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},                  // Deseret, four bytes
        {"ALREADY 123 !", "ALREADY 123 !"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // no case: unchanged
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ToUpperUtf8(c.text), c.upper) << c.text;
    }
}

TEST(TextCase, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // A key that the store would rewrite on saving would not be found after a restart.
    EXPECT_EQ(game::ToUpperUtf8("a\xFF"
                                "b"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(game::ToUpperUtf8("\xC3"), "\xEF\xBF\xBD") << "cut short";
    EXPECT_EQ(game::ToUpperUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "overlong";
    EXPECT_EQ(game::ToUpperUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
        << "a surrogate";
}

TEST(TextCase, AnAccentedNameKeysItsOwnedFlagInUpperCase) {
    testing_support::TestWorld world;
    auto& coins = world->CreateObject("Coins").AddComponent<VelmoroGames::CoinManager>();
    world.Step();
    coins.AddCoins(10);
    auto& info = world->CreateObject("Zoe").AddComponent<game::CharacterInfo>();
    info.characterName = "Zo\xC3\xAB";
    info.characterPrice = 10;
    info.Awake();
    EXPECT_EQ(info.characterName, "ZO\xC3\x8B");
    ASSERT_TRUE(info.Unlock());
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("ZO\xC3\x8B", 0), 1);
    EXPECT_TRUE(info.IsUnlocked());
}

}  // namespace
