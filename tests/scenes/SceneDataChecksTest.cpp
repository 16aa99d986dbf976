// Scene data that would break the run is refused when the gameplay scene loads, with one
// message naming the file, the object and the field (and the row of a table).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/SceneManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/Services.h"
#include "support/GameplaySceneFixture.h"

namespace {

using testing_support::GameplayScene;
using testing_support::TempFolder;

// Spoils scene data or a scene's builder, loads the result and checks that the load is refused
// with an error naming the field. The table-driven tests parse a fresh copy of the shipped JSON
// for each row, change it in memory, write it to a temporary folder and point the scene manager
// there before calling LoadNow. Two more tests register their own scenes, because a missing
// template comes from the builder and not from the data. One test loads the shipped scene
// unchanged as the counterpart. Scene, folder and data are built anew for each row, so one spoiled
// value cannot reach the next.
nlohmann::json ShippedData() {
    std::ifstream in(testing_support::SOURCE_SCENE_DATA + "/Gameplay.json");
    return nlohmann::json::parse(in);
}

// The file is named after the scene, so the name passed here has to be the one later given to
// LoadNow. The stream closes on return, which puts the whole text on disk before the load reads
// it.
void WriteData(const std::string& folder, const std::string& scene, const nlohmann::json& data) {
    std::ofstream out(folder + "/" + scene + ".json");
    out << data.dump(2);
}

struct BadData {
    const char* what;
    // Receives the fields of one component, not the whole document, and changes them in place. A
    // plain function pointer takes only lambdas that capture nothing.
    void (*spoil)(nlohmann::json& fields);
    const char* named;  // the field as the message names it
    // The object and component whose fields are spoiled.
    const char* object = "GameManager";
    // With these two defaults a row about the manager gives three values; the water rows at the
    // end of the table give all five.
    const char* component = "GameManager";
};

// Row numbers count from zero, in the JSON path and in the expected message alike. Several rows
// change one side of a pair and lean on the shipped value of the other: limitRight = -1.5 makes
// equal limits only while the shipped limitLeft of row 0 is -1.5, and maxMovingSpeed = 1.0 is
// reversed only while the shipped minimum is larger. Check these rows when the shipped numbers
// change.
const BadData CASES[] = {
    {"swing limits out of order",
     [](nlohmann::json& m) { m["movingStairData"][1]["limitLeft"] = 5.0; },
     "field movingStairData[1].limitRight"},
    {"swing limits equal", [](nlohmann::json& m) { m["movingStairData"][0]["limitRight"] = -1.5; },
     "field movingStairData[0].limitRight"},
    {"swing speed zero", [](nlohmann::json& m) { m["movingStairData"][0]["minMovingSpeed"] = 0.0; },
     "field movingStairData[0].minMovingSpeed"},
    {"speed range reversed",
     [](nlohmann::json& m) { m["movingStairData"][2]["maxMovingSpeed"] = 1.0; },
     "field movingStairData[2].maxMovingSpeed"},
    {"no easing curve",
     [](nlohmann::json& m) { m["movingStairData"][2]["lerpType"] = nlohmann::json::array(); },
     "field movingStairData[2].lerpType"},
    {"unknown easing curve", [](nlohmann::json& m) { m["movingStairData"][3]["lerpType"][1] = 13; },
     "field movingStairData[3].lerpType"},
    {"swing chance above 1", [](nlohmann::json& m) { m["movingStairData"][0]["frequency"] = 1.5; },
     "field movingStairData[0].frequency"},
    {"item chance above 1", [](nlohmann::json& m) { m["itemData"][3]["frequency"] = 1.5; },
     "field itemData[3].frequency"},
    {"unknown item", [](nlohmann::json& m) { m["itemData"][0]["itemType"] = 7; },
     "field itemData[0].itemType"},
    {"event chance below 0",
     [](nlohmann::json& m) { m["mysteryBoxEventData"][2]["frequency"] = -0.1; },
     "field mysteryBoxEventData[2].frequency"},
    {"obstacle step of zero", [](nlohmann::json& m) { m["scoreToIncreaseObstacle"] = 0; },
     "field scoreToIncreaseObstacle"},
    {"obstacle step negative", [](nlohmann::json& m) { m["scoreToIncreaseObstacle"] = -150; },
     "field scoreToIncreaseObstacle"},
    {"obstacle cap above 4", [](nlohmann::json& m) { m["maxObstacleNumber"] = 5; },
     "field maxObstacleNumber"},
    {"obstacle cap below its start",
     [](nlohmann::json& m) {
         // Both ends are set, so the pair 3 and 2 is out of order whatever the shipped data holds.
         // The cap of 2 is itself below the limit of 4, which leaves the order as the reason for
         // the refusal.
         m["minObstacleNumber"] = 3;
         m["maxObstacleNumber"] = 2;
     },
     "field maxObstacleNumber"},
    // The colour cycle looks for an entry other than the last one: it needs two.
    {"one water colour",
     [](nlohmann::json& m) {
         // Has to be a copy: the next line replaces the array, and a reference to its first
         // element would dangle.
         const nlohmann::json first = m["waterColors"][0];
         m["waterColors"] = nlohmann::json::array();
         m["waterColors"].push_back(first);
     },
     "field waterColors: expected at least two colours, found 1"},
    {"no water colours", [](nlohmann::json& m) { m["waterColors"] = nlohmann::json::array(); },
     "field waterColors: expected at least two colours, found 0"},
    {"a water grid of no cells", [](nlohmann::json& w) { w["gridSize"] = 0; }, "field gridSize",
     "Water", "WaterPlaneGenerator"},
    {"a water grid of negative cells", [](nlohmann::json& w) { w["gridSize"] = -4; },
     "field gridSize", "Water", "WaterPlaneGenerator"},
};

TEST(SceneDataChecks, BadValuesAreRefusedNamingTheirRow) {
    for (const BadData& c : CASES) {
        // Adds the row's description to a failure below, since the line number is the same for all
        // rows.
        SCOPED_TRACE(c.what);
        GameplayScene scene;
        TempFolder folder;
        nlohmann::json data = ShippedData();
        // The non-const operator[] adds a missing key instead of failing. A misspelt object or
        // component in a row would spoil a new entry and leave the real one as shipped.
        c.spoil(data[c.object][c.component]);
        WriteData(folder.Path(), "Gameplay", data);
        scene.world->Scenes().SetDataFolder(folder.Path());
        std::string error;
        // EXPECT rather than ASSERT, so the message is still checked and the remaining rows still
        // run when one row loads after all.
        EXPECT_FALSE(scene.world->Scenes().LoadNow("Gameplay", error));
        EXPECT_NE(error.find("Gameplay.json"), std::string::npos) << error;
        // The quotes are part of the search, so the name has to appear as the object and not just
        // somewhere in the message.
        EXPECT_NE(error.find(std::string("object '") + c.object + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // Nothing of the refused scene is left running.
        EXPECT_FALSE(game::GameManager::Instance);
    }
}

// Values that load as numbers but make the game nonsense: a hop of no points scores every
// frame, a band that can never hold a score, limits whose arithmetic overflows to infinity.
struct NonsenseData {
    const char* what;
    // Receives the whole document, because these rows reach into both Player and GameManager.
    void (*spoil)(nlohmann::json& data);
    const char* named;
};

// The field named is not in each row the one changed: raising minScoreToCreate is reported on
// maxScoreToCreate, the upper end of the same band.
const NonsenseData NONSENSE[] = {
    {"hop of no points",
     [](nlohmann::json& d) {
         // Zero at both ends keeps the range in order, so it is the value that is refused and not
         // a reversed pair.
         d["Player"]["PlayerController"]["minMovingPoints"] = 0;
         d["Player"]["PlayerController"]["maxMovingPoints"] = 0;
     },
     "field maxMovingPoints"},
    {"score band reversed",
     [](nlohmann::json& d) {
         // The band is reversed only while the shipped maximum of row 1 is below 500.
         d["GameManager"]["GameManager"]["movingStairData"][1]["minScoreToCreate"] = 500;
     },
     "field movingStairData[1].maxScoreToCreate"},
    {"swing limits beyond reason",
     [](nlohmann::json& d) {
         // Each limit is finite in single precision, whose largest value is about 3.4e38, and they
         // are in the right order. Their distance, 3e38 - (-3e38) = 6e38, is not representable and
         // becomes infinity.
         d["GameManager"]["GameManager"]["movingStairData"][0]["limitLeft"] = -3e38;
         d["GameManager"]["GameManager"]["movingStairData"][0]["limitRight"] = 3e38;
     },
     "field movingStairData[0].limitLeft"},
    {"score to create beyond an int",
     [](nlohmann::json& d) {
         // Finite as a double but far above 2147483647, the largest 32-bit int. Converting it
         // would be undefined, so the range has to be checked on the number as read.
         d["GameManager"]["GameManager"]["itemData"][0]["scoreToCreate"] = 1e308;
     },
     "field itemData[0].scoreToCreate"},
    {"score to create negative",
     [](nlohmann::json& d) {
         // Fits an int without trouble, so this row tests the lower bound apart from the
         // conversion.
         d["GameManager"]["GameManager"]["itemData"][0]["scoreToCreate"] = -5;
     },
     "field itemData[0].scoreToCreate"},
};

TEST(SceneDataChecks, NonsenseValuesAreRefusedAtLoad) {
    for (const NonsenseData& c : NONSENSE) {
        SCOPED_TRACE(c.what);
        GameplayScene scene;
        TempFolder folder;
        nlohmann::json data = ShippedData();
        c.spoil(data);
        WriteData(folder.Path(), "Gameplay", data);
        scene.world->Scenes().SetDataFolder(folder.Path());
        std::string error;
        EXPECT_FALSE(scene.world->Scenes().LoadNow("Gameplay", error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(SceneDataChecks, TheShippedDataLoads) {
    GameplayScene scene;
    scene.Start();
    const game::GameManager& manager = scene.Manager();
    EXPECT_FALSE(manager.itemData.empty());
    EXPECT_FALSE(manager.movingStairData.empty());
    EXPECT_FALSE(manager.mysteryBoxEventData.empty());
    // Unlike the lists above, which come from the data, the templates are put in place by the
    // scene's builder.
    EXPECT_GE(manager.Entry(game::PoolKind::Obstacle).templates.size(), 2u);
}

TEST(SceneDataChecks, AManagerWithoutObstacleTemplatesIsRefused) {
    GameplayScene scene;
    // Creates the manager alone, without giving it a template of any kind.
    scene.world->Scenes().Register("NoObstacleTemplates", [](engine::World& world) {
        world.CreateObject("GameManager").AddComponent<game::GameManager>();
    });
    TempFolder folder;
    nlohmann::json data;
    // The component has an entry in the data, but an empty one, so a missing entry cannot be what
    // the load complains about.
    data["GameManager"]["GameManager"] = nlohmann::json::object();
    WriteData(folder.Path(), "NoObstacleTemplates", data);
    scene.world->Scenes().SetDataFolder(folder.Path());
    std::string error;
    EXPECT_FALSE(scene.world->Scenes().LoadNow("NoObstacleTemplates", error));
    EXPECT_NE(error.find("field obstacleTemplates"), std::string::npos) << error;
}

// A builder that leaves out a pool's template (or its burst's) is refused at load, naming the
// pool, rather than failing when a run first needs one.
TEST(SceneDataChecks, AManagerMissingAPoolsTemplateIsRefused) {
    struct Case {
        game::PoolKind kind;
        // True removes the pool's burst template, false empties its list of ordinary templates.
        bool burst;
        const char* named;
    };
    // A burst is reported under its own field name: the Obstacle row with burst set expects
    // listCubeExplode.
    const Case cases[] = {
        {game::PoolKind::Stair, false, "field listStairControl"},
        {game::PoolKind::Heart, false, "field listHeartControl"},
        {game::PoolKind::Obstacle, true, "field listCubeExplode"},
        {game::PoolKind::Coin, true, "field listCoinExplode"},
    };
    for (const Case& c : cases) {
        GameplayScene scene;
        // The builder lambda captures nothing and reaches the current case through this static.
        // Its initialiser runs once only, so the assignment that follows is what moves it on to
        // each case, and it has to come before LoadNow runs the builder.
        static const Case* spoiled = nullptr;
        spoiled = &c;
        scene.world->Scenes().Register("MissingTemplate",
                                       [](engine::World& world) {
                                           // The full scene is built first and one template is
                                           // then taken away, so the rest of the scene gives no
                                           // reason for a refusal.
                                           game::BuildGameplayScene(world);
                                           game::PoolEntry& entry =
                                               world.Find("GameManager")
                                                   ->GetComponent<game::GameManager>()
                                                   ->Entry(spoiled->kind);
                                           if (spoiled->burst) {
                                               entry.burstTemplate = nullptr;
                                           } else {
                                               entry.templates.clear();
                                           }
                                       },
                                       {game::SERVICES_DATA});
        TempFolder folder;
        WriteData(folder.Path(), "MissingTemplate", ShippedData());
        // The scene is registered with this second data name, and the temporary folder takes the
        // place of the whole data folder, so the file has to be there too.
        std::filesystem::copy_file(
            testing_support::SOURCE_SCENE_DATA + "/" + game::SERVICES_DATA + ".json",
            folder.Path() + "/" + game::SERVICES_DATA + ".json");
        scene.world->Scenes().SetDataFolder(folder.Path());
        std::string error;
        // The case's field name is streamed here because this loop sets no trace.
        EXPECT_FALSE(scene.world->Scenes().LoadNow("MissingTemplate", error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
