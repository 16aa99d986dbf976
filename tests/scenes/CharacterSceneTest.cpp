// The "Character" scene has its services whether it is the program's first scene or is
// reached from "Gameplay", and the choice made there dresses the next run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/SoundManager.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerController.h"
#include "progress/ScoreManager.h"
#include "support/CharacterScreenFixture.h"

namespace {

using testing_support::CharacterScreen;

// The character screen's scene data in `folder`, its services edited by `editServices`.
void CopySceneData(const std::string& folder,
                   const std::function<void(nlohmann::json&)>& editServices) {
    // Both files go into one folder because the tests then point the scene loader at that folder.
    // Character.json passes through unedited, so a test's change is confined to the services data.
    for (const char* file : {"Services", "Character"}) {
        std::ifstream in(CharacterScreen::SCENE_DATA + "/" + file + ".json");
        nlohmann::json data = nlohmann::json::parse(in);
        if (std::string(file) == "Services") {
            // The edit touches only the parsed copy in memory; the shared scene data on disk stays
            // as it was for the other tests.
            editServices(data);
        }
        // The output stream is a temporary that dies at the end of this statement, so the file is
        // flushed and closed before a test loads from the folder.
        std::ofstream(folder + "/" + file + ".json") << data.dump(2);
    }
}

TEST(CharacterScene, StartedDirectlyItPlacesItsOwnServicesAndRoster) {
    CharacterScreen screen;
    // Stored before Start so that the screen opens with it: the same 42 must come back as the text
    // of the coin label below.
    CharacterScreen::SetBalance(42);
    screen.Start();
    // These checks stop the test at a missing service, since the lines below dereference the
    // roster's Instance.
    ASSERT_TRUE(VelmoroGames::ScoreManager::Instance);
    ASSERT_TRUE(VelmoroGames::CoinManager::Instance);
    ASSERT_TRUE(game::SoundManager::Instance);
    ASSERT_TRUE(game::CharacterManager::Instance);
    EXPECT_EQ(game::CharacterManager::Instance->characters.size(), 7u);
    // The scroller holds one entry for each roster character, so both lists must have the same
    // length.
    EXPECT_EQ(screen.Scroller().listCharacter.size(), 7u);
    EXPECT_EQ(screen.Scroller().totalCoinsTxt->text, "42");
    // The roster's names, prices and free flags come from the shared data.
    const auto* penguin = screen.Copy(2).GetComponent<game::CharacterInfo>();
    EXPECT_EQ(penguin->characterName, "PENGUIN");
    EXPECT_EQ(penguin->characterPrice, 150);
    EXPECT_FALSE(penguin->isFree);
    EXPECT_TRUE(screen.Copy(0).GetComponent<game::CharacterInfo>()->isFree);
}

TEST(CharacterScene, AfterGameplayItKeepsTheServicesOfTheFirstScene) {
    CharacterScreen screen;
    screen.Load("Gameplay");
    screen.world.Step(5);
    // The addresses are kept so that the checks after the scene change can tell a surviving
    // service from a new one of the same type.
    VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get();
    game::CharacterManager* roster = game::CharacterManager::Instance.Get();
    game::SoundManager* sound = game::SoundManager::Instance.Get();
    // The coins are added to the first scene's manager. The label reading "300" on the character
    // screen therefore shows that the new scene uses this manager's balance.
    coins->AddCoins(300);

    screen.world->Scenes().LoadScene("Character");
    // The world is stepped before the active scene is checked, unlike with LoadNow, whose result
    // the other tests read at once.
    screen.world.Step(2);
    ASSERT_EQ(screen.world->Scenes().ActiveSceneName(), "Character");
    EXPECT_EQ(VelmoroGames::CoinManager::Instance.Get(), coins);
    EXPECT_EQ(game::CharacterManager::Instance.Get(), roster);
    EXPECT_EQ(game::SoundManager::Instance.Get(), sound);
    EXPECT_FALSE(game::GameManager::Instance) << "the gameplay scene is gone";
    EXPECT_EQ(screen.Scroller().listCharacter.size(), roster->characters.size());
    EXPECT_EQ(screen.Scroller().totalCoinsTxt->text, "300");
    // Instance can point at just one manager, so a leftover duplicate would not show there.
    // Walking the world's objects counts managers whether or not Instance refers to them.
    int managers = 0;
    screen.world->ForEachObject([&](engine::GameObject& object) {
        managers += object.GetComponent<game::CharacterManager>() ? 1 : 0;
    });
    EXPECT_EQ(managers, 1) << "the scene's own copy gave way";
}

TEST(CharacterScene, TheCharacterChosenThereDressesTheNextRun) {
    CharacterScreen screen;
    // The balance equals the price exactly, so the purchase must succeed with nothing to spare and
    // leave 300 - 300 = 0.
    CharacterScreen::SetBalance(300);
    CharacterScreen::SetSelected(3);  // Robot, 300 coins
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    // The order matters: the character has to be bought before it can be chosen, and the choice is
    // what leads to "Gameplay".
    screen.Press(*scroller.unlockButton);
    screen.Press(*scroller.selectButon);
    ASSERT_EQ(screen.world->Scenes().ActiveSceneName(), "Gameplay");
    screen.world.Step();
    EXPECT_EQ(CharacterScreen::Balance(), 0);
    // Index 3 is the one stored by SetSelected above. The player and the first stair are compared
    // with this roster object, so the test holds whatever meshes the data assigns.
    const engine::GameObject& robot = *game::CharacterManager::Instance->characters[3];
    const auto* player = screen.world.World().Find("Player")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(player->mesh, robot.GetComponent<engine::MeshRenderer>()->mesh);
    EXPECT_EQ(screen.world.World().Find("FirstStair")->GetComponent<engine::MeshRenderer>()->mesh,
              robot.GetComponent<game::CharacterInfo>()->stairMesh);

    // What the program writes out when it ends is what the next start reads.
    ASSERT_TRUE(testing_support::CurrentPrefs().FlushIfDirty());
    // A second store is opened on the same folder after the flush, so the values below come from
    // what was written out and not from the running store's memory.
    const auto rereadOpened = engine::PrefsStore::Open(screen.world.DataFolder());
    engine::PrefsStore& reread = *rereadOpened;
    // The fallback of -1 differs from the expected 0, so a key that was never written fails here
    // instead of passing as an empty balance.
    EXPECT_EQ(reread.GetInt(VelmoroGames::CoinManager::PPK_COINS, -1), 0);
    EXPECT_EQ(reread.GetInt(game::CharacterManager::Selected_Character_Key, -1), 3);
    // The owned flag is stored under the upper-cased character name, and 1 means bought.
    EXPECT_EQ(reread.GetInt("ROBOT", 0), 1);
}

}  // namespace

namespace {

TEST(CharacterScene, TuningThatWouldBreakTheCarouselIsRefusedNamingTheField) {
    struct Case {
        const char* field;
        double value;
    };
    // Each pass spoils a single field: zero for the first two, a negative number for the
    // threshold. The refusal can then be put down to that field alone.
    for (const Case c : {Case{"snappingTime", 0.0}, Case{"spaceBetweenCharacters", 0.0},
                         Case{"thresholdX", -1.0}}) {
        SCOPED_TRACE(c.field);
        // A fresh screen and folder for each case keep one refused load from influencing the next.
        CharacterScreen screen;
        testing_support::TempFolder folder;
        nlohmann::json data;
        {
            std::ifstream in(CharacterScreen::SCENE_DATA + "/Character.json");
            data = nlohmann::json::parse(in);
        }
        // The path runs from object name to component name to field; here the object and its
        // component share a name.
        data["CharacterScroller"]["CharacterScroller"][c.field] = c.value;
        std::ofstream(folder.Path() + "/Character.json") << data.dump(2);
        screen.world->Scenes().SetDataFolder(folder.Path());
        std::string error;
        EXPECT_FALSE(screen.world->Scenes().LoadNow("Character", error));
        // The message must lead to the exact place in the data, so file, object and field are each
        // looked for separately.
        EXPECT_NE(error.find("Character.json"), std::string::npos) << error;
        EXPECT_NE(error.find("object 'CharacterScroller'"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("field ") + c.field), std::string::npos) << error;
    }
}

// A character's upper-cased name is the key of its owned flag: one that meets another stored
// key, or another character's, would write over that value, so such data is refused at load,
// naming both.
TEST(CharacterScene, ARosterWhoseNamesShareAStoredKeyIsRefused) {
    struct Case {
        const char* object;
        const char* name;
        const char* named;  // what the message must name besides the object
    };
    // The first five names meet keys the program stores for itself, the last two meet another
    // character's name. Several are written in mixed or lower case to show that the upper-cased
    // form is what counts: "penguin" becomes "PENGUIN" and meets Penguin's key.
    const Case cases[] = {
        {"Character Robot", "BestScore",
         "\"BESTSCORE\" once upper-cased, the stored key of the best score"},
        {"Character Robot", "velmoro_coins", "the coin balance"},
        {"Character Fox", "Velmoro_Owed_Coins", "the coins a reward still owes"},
        {"Character Fox", "velmorogames_daily_reward_time", "the next daily reward time"},
        {"Character Alien", "Velmoro_Current_Character", "the selected character"},
        {"Character Alien", "penguin",
         "\"PENGUIN\" once upper-cased, the name of object 'Character Penguin'"},
        {"Character Blob", "CUBEY",
         "\"CUBEY\" once upper-cased, the name of object 'Character Cubey'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterScreen screen;
        testing_support::TempFolder folder;
        // Capturing by reference is fine because CopySceneData calls the function before it
        // returns, while the case is still in scope.
        CopySceneData(folder.Path(), [&](nlohmann::json& services) {
            services[c.object]["CharacterInfo"]["characterName"] = c.name;
        });
        screen.world->Scenes().SetDataFolder(folder.Path());
        std::string error;
        EXPECT_FALSE(screen.world->Scenes().LoadNow("Character", error));
        EXPECT_NE(error.find(std::string("object '") + c.object + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("field characterName"), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The world is new in each pass, so an instance found here could only come from the
        // refused load.
        EXPECT_FALSE(game::CharacterManager::Instance) << "nothing of the refused scene stays";
    }
}

// Names are compared only once every file is applied: two characters may swap names.
TEST(CharacterScene, CharactersMaySwapNamesInTheData) {
    CharacterScreen screen;
    testing_support::TempFolder folder;
    CopySceneData(folder.Path(), [](nlohmann::json& services) {
        // After this change alone, two characters would be called "Robot". A check made after each
        // object would refuse the data, though the finished roster has no duplicate.
        services["Character Fox"]["CharacterInfo"]["characterName"] = "Robot";
        services["Character Robot"]["CharacterInfo"]["characterName"] = "Fox";
    });
    screen.world->Scenes().SetDataFolder(folder.Path());
    std::string error;
    EXPECT_TRUE(screen.world->Scenes().LoadNow("Character", error)) << error;
}

}  // namespace
