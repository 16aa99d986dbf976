/*
 * Builds a whole playable scene inside one constructor, so a test only sets a script, lays stairs
 * and steps frames. The builders run in a fixed order within one scene build: services, then the
 * manager with its pool templates, then the character, then the optional camera. Afterwards the
 * test takes objects from the manager's pools through the Lay and Place methods and calls Begin to
 * start the run. On each step the world polls the scripted input through its frame hooks. The
 * public pointers lead to objects that live in the world, so they must not be used after it.
 */
#pragma once
// A small gameplay scene for the character's tests: the score, coin, sound and roster services,
// a GameManager with simple templates and no stairs of its own, the first stair with the
// character standing on it, and stairs laid by the test where it wants them. Input comes from a
// per-frame script; nothing is drawn.
//
//   MiniGameplay game;
//   game.LayStairs(6);
//   game.Begin();                 // first frame, then the run starts
//   game.world.Step(33);
#include <functional>
#include <glm/glm.hpp>

#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/CameraController.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"
#include "game/stairs/TextMeshController.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/StairLooks.h"
#include "support/Roster.h"
#include "support/TestWorld.h"

namespace testing_support {

// Feeds engine::Input from a script, once per frame, as a backend's poll would.
class ScriptedInput final : public engine::FrameHooks {
public:
    // Called with the input and the number of the frame being polled (1 for the first Step).
    std::function<void(engine::Input&, int frame)> script;

    void PollInput() override {
        engine::Input& input = engine::Input::Current();
        // The new input frame opens before the script runs, so what the script feeds in belongs to
        // the frame being polled.
        input.BeginFrame();
        ++frame;
        if (script) {
            script(input, frame);
        }
    }

private:
    // Counts every poll, even while no script is set, so a script assigned later sees the running
    // number and not 1.
    int frame = 0;
};

// Both choices are read only during construction; changing the options afterwards has no effect on
// the scene.
struct MiniGameplayOptions {
    bool withCamera = false;
    // The characters of the roster; empty for no roster at all.
    std::vector<RosterEntry> roster = {};
};

class MiniGameplay {
public:
    // One stair's height and depth, taken from the same footprint that sizes the stair's collider,
    // so neighbouring stairs meet without a gap or overlap.
    static constexpr glm::vec3 STAIR_STEP{0.0f, game::art::STAIR_FOOTPRINT.y,
                                          game::art::STAIR_FOOTPRINT.z};
    static constexpr glm::vec3 FIRST_STAIR{0.0f, 0.0f, 0.0f};
    // The character's centre stands this high above the top of its stair.
    static constexpr float STANDING_HEIGHT = 0.5f;

    explicit MiniGameplay(MiniGameplayOptions options = {}, uint32_t seed = 1) : world(seed) {
        // This flag is static and outlives a world, so it is cleared before any component exists;
        // otherwise a restart in an earlier test could change how this game begins.
        game::GameManager::isRestart = false;
        world->SetHooks(&input);
        // The builders fill in component fields after AddComponent, so all of that wiring has to
        // happen before EndSceneBuild. BuildCamera must also follow BuildManager, because it
        // refers to the first stair made there.
        world->BeginSceneBuild();
        BuildServices(options);
        BuildManager();
        BuildCharacter();
        if (options.withCamera) {
            BuildCamera();
        }
        world->EndSceneBuild();
    }
    ~MiniGameplay() {
        // Members are destroyed in reverse order, so input goes before world. Detaching the hooks
        // here keeps the world from holding a pointer to a dead object while it shuts down.
        world->SetHooks(nullptr);
        game::GameManager::isRestart = false;
    }
    MiniGameplay(const MiniGameplay&) = delete;
    MiniGameplay& operator=(const MiniGameplay&) = delete;

    // The world position of stair k of the path (0 is the first stair).
    [[nodiscard]] static glm::vec3 StairPosition(int k) {
        // Stair 3, for example, lies three footprint heights up and three footprint depths forward
        // of the first stair, with x unchanged.
        return FIRST_STAIR + static_cast<float>(k) * STAIR_STEP;
    }

    // Lays stair k from the manager's pool at its place on the path (x shifted), empty as the
    // bottom stairs of a path are: its five slots free, nothing on them.
    game::StairController& LayStair(int k, float x = 0.0f) {
        game::StairController& stair = manager->GetStairControl();
        stair.gameObject().SetActive(true);
        // The shift is sideways only: LayStair(2, 1.0f) keeps the height and depth of stair 2 and
        // moves it to x = 1.
        stair.transform().SetPosition(StairPosition(k) + glm::vec3(x, 0.0f, 0.0f));
        stair.CreateObjects(0, false, game::ItemType::Bonus_Score);
        return stair;
    }
    // Stairs 1 to count.
    void LayStairs(int count) {
        // Starts at 1 because stair 0 is the fixed first stair built with the scene. A count of
        // zero or less lays nothing.
        for (int k = 1; k <= count; ++k) {
            LayStair(k);
        }
    }

    // Places a pooled object on a stair slot the way the stair itself would.
    engine::GameObject& PlaceObstacle(game::StairController& stair, game::StairPosition slot) {
        // The manager's call is not used for a result here, so the placed object is looked up
        // again among the stair's children by the same local position.
        manager->CreateObstacle(game::art::StairSlotPosition(slot), stair.transform());
        return LastChildAt(stair, game::art::StairSlotPosition(slot));
    }
    engine::GameObject& PlaceBonusScore(game::StairController& stair, game::StairPosition slot) {
        manager->CreateBonusScore(game::art::StairSlotPosition(slot), stair.transform());
        return LastChildAt(stair, game::art::StairSlotPosition(slot));
    }
    // Takes a free local position instead of a slot, so a coin can also be put between or above
    // the slots.
    engine::GameObject& PlaceCoin(game::StairController& stair, glm::vec3 localPos) {
        manager->CreateCoin(localPos, stair.transform());
        return LastChildAt(stair, localPos);
    }

    // The first frame (everyone's Start; the game waits in Prepare), then the run starts.
    void Begin() {
        // This step polls the script as frame 1 while the run has not started, so the first frame
        // of the run itself is frame 2.
        world.Step();
        manager->PlayingGame();
    }

    TestWorld world;
    ScriptedInput input;
    game::GameManager* manager = nullptr;
    game::PlayerController* player = nullptr;
    game::CameraController* camera = nullptr;
    // Stays null when the options list no characters, just as camera stays null without
    // withCamera.
    game::CharacterManager* roster = nullptr;
    VelmoroGames::ScoreManager* score = nullptr;
    VelmoroGames::CoinManager* coins = nullptr;
    game::SoundManager* sound = nullptr;
    engine::GameObject* firstStair = nullptr;
    engine::GameObject* trail = nullptr;

private:
    // Finds the object just placed by comparing positions exactly, which works only when the
    // caller passes the very value it gave the manager.
    static engine::GameObject& LastChildAt(game::StairController& stair, glm::vec3 localPos) {
        engine::GameObject* found = nullptr;
        for (engine::Transform* child : stair.transform().Children()) {
            // Several children can share a position, since the stair template's anchors sit on the
            // slots too. Inactive children are skipped and the search runs to the end, so the last
            // active match wins.
            if (child->LocalPosition() == localPos && child->gameObject().activeSelf()) {
                found = &child->gameObject();
            }
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Makes an inactive object that serves only as a source for a pool and takes no part in the
    // scene itself.
    engine::GameObject& Template(const char* name) {
        engine::GameObject& object = world->CreateObject(name);
        object.SetActive(false);
        return object;
    }

    // The items share one trigger shape and differ by itemType; only the bonus score is given a
    // tag of its own.
    engine::GameObject& ItemTemplate(const char* name, game::ItemType type, const char* tag) {
        engine::GameObject& object = Template(name);
        object.tag = tag;
        object.AddComponent<game::ItemController>().itemType = type;
        auto& volume = object.AddComponent<engine::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 0.3f;
        return object;
    }

    engine::GameObject& Effect(const char* name) {
        engine::GameObject& object = Template(name);
        object.AddComponent<engine::ParticleSystem>();
        return object;
    }

    void BuildServices(const MiniGameplayOptions& options) {
        score = &world->CreateObject("ScoreManager").AddComponent<VelmoroGames::ScoreManager>();
        coins = &world->CreateObject("CoinManager").AddComponent<VelmoroGames::CoinManager>();
        engine::GameObject& soundObject = world->CreateObject("SoundManager");
        soundObject.AddComponent<game::AudioChannel>();
        sound = &soundObject.AddComponent<game::SoundManager>();
        if (options.roster.empty()) {
            return;
        }
        const auto& bodies = game::art::CharacterBodies();
        roster =
            &BuildRoster(*world, options.roster, [&](engine::GameObject& character, std::size_t i) {
                // The index wraps around, so a roster may be longer than the list of bodies: with
                // three bodies, character 4 gets body 1.
                const auto& body = bodies[i % bodies.size()];
                character.AddComponent<engine::MeshRenderer>(body.mesh, body.material);
            });
        const auto& looks = game::art::StairLooks();
        // Stair looks are set in a second pass because BuildRoster calls the dress function before
        // it adds CharacterInfo, so there is no info to fill at that point.
        for (std::size_t i = 0; i < roster->characters.size(); ++i) {
            auto& info = *roster->characters[i]->GetComponent<game::CharacterInfo>();
            info.stairMesh = looks[i % looks.size()].mesh;
            info.material = looks[i % looks.size()].material;
        }
    }

    // Shared by the first stair and the pooled template, so both have the same look and the same
    // collision box.
    engine::GameObject& StairObject(engine::GameObject& object) {
        const auto& look = game::art::StairLooks().front();
        object.AddComponent<engine::MeshRenderer>(look.mesh, look.material);
        auto& volume = object.AddComponent<engine::BoxCollider>();
        volume.size = game::art::STAIR_FOOTPRINT;
        volume.center = game::art::STAIR_CENTER;
        return object;
    }

    void BuildManager() {
        firstStair = &StairObject(world->CreateObject("FirstStair"));
        firstStair->transform().SetPosition(FIRST_STAIR);

        engine::GameObject& stair = StairObject(Template("Stair"));
        auto& control = stair.AddComponent<game::StairController>();
        using game::StairPosition;
        // Inside this function StairPosition means the slot enum; the using declaration hides the
        // class's static function of that name. Each anchor is parented to the template and placed
        // with the same slot function that the Place methods use.
        auto anchor = [&](StairPosition slot) {
            engine::GameObject& a = world->CreateObject("Anchor", &stair.transform());
            a.transform().SetLocalPosition(game::art::StairSlotPosition(slot));
            return engine::Ref<engine::GameObject>(a);
        };
        control.center = anchor(StairPosition::CENTER);
        control.middleLeft = anchor(StairPosition::MIDDLE_LEFT);
        control.middleRight = anchor(StairPosition::MIDDLE_RIGHT);
        control.connerLeft = anchor(StairPosition::CORNER_LEFT);
        control.connerRight = anchor(StairPosition::CORNER_RIGHT);

        engine::GameObject& fading = Template("FadingStair");
        const auto& look = game::art::StairLooks().front();
        fading.AddComponent<engine::MeshRenderer>(look.mesh, look.material);
        fading.AddComponent<game::FadingStairController>();

        engine::GameObject& text = Template("TextMesh");
        text.AddComponent<engine::TextMesh>();
        text.AddComponent<game::TextMeshController>();

        engine::GameObject& obstacle = Template("Obstacle");
        obstacle.tag = "Finish";
        obstacle.AddComponent<game::ObstacleController>();
        auto& block = obstacle.AddComponent<engine::BoxCollider>();
        block.isTrigger = true;
        block.size = glm::vec3(0.8f);
        // Half of the 0.8 height, so the box spans 0.0 to 0.8 above the obstacle's origin and
        // rests on the stair instead of sinking into it.
        block.center = glm::vec3(0.0f, 0.4f, 0.0f);

        manager = &world->CreateObject("GameManager").AddComponent<game::GameManager>();
        // With both counts at zero the path holds just the first stair and what the test lays.
        manager->firstEmptyStairs = 0;
        manager->firstNormalStairs = 0;
        manager->firstStair = *firstStair;
        using game::PoolKind;
        // One template per kind leaves no variant to pick, so the objects a test gets do not
        // differ in shape from seed to seed.
        manager->Entry(PoolKind::Stair).templates = {stair};
        manager->Entry(PoolKind::FadingStair).templates = {fading};
        manager->Entry(PoolKind::TextMesh).templates = {text};
        manager->Entry(PoolKind::Obstacle).templates = {obstacle};
        manager->Entry(PoolKind::Coin).templates = {
            ItemTemplate("Coin", game::ItemType::Coin, "Untagged")};
        manager->Entry(PoolKind::BonusScore).templates = {
            ItemTemplate("BonusScore", game::ItemType::Bonus_Score, "BonusScore")};
        manager->Entry(PoolKind::Heart).templates = {
            ItemTemplate("Heart", game::ItemType::Heart, "Untagged")};
        manager->Entry(PoolKind::Magnet).templates = {
            ItemTemplate("Magnet", game::ItemType::Magnet, "Untagged")};
        manager->Entry(PoolKind::MysteryBox).templates = {
            ItemTemplate("MysteryBox", game::ItemType::Mystery_Box, "Untagged")};
        // A plain burst for every kind that has one, named as the report names its pool.
        for (const game::PoolKindInfo& info : game::POOL_KINDS) {
            // Kinds without a burst name are skipped and their burstTemplate is left untouched.
            if (info.burst) {
                manager->Entry(info.kind).burstTemplate = Effect(info.burst);
            }
        }
    }

    void BuildCharacter() {
        engine::GameObject& object = world->CreateObject("Player");
        object.tag = "Player";
        object.transform().SetPosition(FIRST_STAIR + glm::vec3(0.0f, STANDING_HEIGHT, 0.0f));
        const auto& body = game::art::CharacterBodies().front();
        object.AddComponent<engine::MeshRenderer>(body.mesh, body.material);
        auto& volume = object.AddComponent<engine::SphereCollider>();
        volume.isTrigger = true;
        // Smaller than STANDING_HEIGHT, so the sphere's lowest point is 0.05 above the stair's
        // origin (0.5 - 0.45) while the character stands.
        volume.radius = 0.45f;
        player = &object.AddComponent<game::PlayerController>();
        // A bare child of the player with no components, there so that the player's trail
        // reference is set and a test can look at the object's state.
        trail = &world->CreateObject("Trail", &object.transform());
        player->trail = *trail;
    }

    void BuildCamera() {
        engine::GameObject& object = world->CreateObject("MainCamera");
        object.tag = "MainCamera";
        // Placed above and behind the first stair, on the side away from the climbing path.
        object.transform().SetPosition(FIRST_STAIR + glm::vec3(0.0f, 7.5f, -11.0f));
        object.transform().SetEulerAngles(glm::vec3(24.0f, 0.0f, 0.0f));
        object.AddComponent<engine::Camera>();
        camera = &object.AddComponent<game::CameraController>();
        camera->firstStair = *firstStair;
    }
};

}  // namespace testing_support
