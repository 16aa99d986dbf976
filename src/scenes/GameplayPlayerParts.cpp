#include "scenes/GameplayPlayerParts.h"

#include <cstdio>
#include <string>

#include "audio/AudioChannel.h"
#include "audio/GameClips.h"
#include "audio/SoundManager.h"
#include "common/Event.h"
#include "common/GameTags.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CameraController.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"
#include "player/PlayerTrail.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/ScoreManager.h"
#include "scenes/Scenes.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/StairLooks.h"

namespace game {
namespace {

// The character stands on the top face of the first stair: its body is about one unit tall and
// centred on its origin.
constexpr float CHARACTER_HALF_HEIGHT = 0.5f;
constexpr float CHARACTER_RADIUS = 0.45f;
// Behind and above the first stair, looking up the staircase and a little down.
constexpr glm::vec3 CAMERA_OFFSET{0.0f, 7.5f, -11.0f};
constexpr glm::vec3 CAMERA_ANGLES{24.0f, 0.0f, 0.0f};
constexpr glm::vec3 SUN_ANGLES{50.0f, -35.0f, 0.0f};
constexpr float RELOAD_DELAY = 2.0f;

// The roster in display order; names, prices and free flags are tuned in Gameplay.json.
struct RosterEntry {
    const char* name;
    int price;
    bool isFree;
};
constexpr RosterEntry ROSTER[] = {
    {"CUBEY", 0, true},  {"BLOB", 0, true},     {"PENGUIN", 150, false}, {"ROBOT", 300, false},
    {"FOX", 500, false}, {"GHOST", 750, false}, {"ALIEN", 1000, false},
};

// Until the start screen exists: a tap or the space key starts the run (at once with
// --autostart), and a game over loads the gameplay scene again two seconds later. Its label
// says how to start, then shows the score and the best score.
class PlayStartBinding : public engine::ComponentT<PlayStartBinding> {
public:
    engine::Ref<engine::Text> label;

    void OnEnable() override {
        connection = GameManager::GameStateChanged.Subscribe(*this, [](GameState state) {
            if (state == GameState::GameOver && GameManager::Instance) {
                GameManager::Instance->LoadScene("Gameplay", RELOAD_DELAY);
            }
        });
    }
    void OnDisable() override { connection.Disconnect(); }

    void Update() override {
        GameManager* manager = GameManager::Instance.Get();
        ShowLabel(manager);
        if (!manager || manager->GameState() != GameState::Prepare) {
            return;
        }
        if (AutostartEnabled() || engine::Input::GetPointerDown() ||
            engine::Input::GetKeyDown(engine::Key::Space)) {
            manager->PlayingGame();
        }
    }

private:
    void ShowLabel(const GameManager* manager) {
        engine::Text* text = label.Get();
        const VelmoroGames::ScoreManager* score = VelmoroGames::ScoreManager::Instance.Get();
        if (!text || !score) {
            return;
        }
        if (!manager || manager->GameState() == GameState::Prepare) {
            text->text.assign("Tap or press Space to start");
            return;
        }
        // Written into the label's own buffer, which soon holds the longest line: no
        // allocation per frame.
        char line[64];
        std::snprintf(line, sizeof line, "%d    Best %d", score->Score(), score->BestScore());
        text->text.assign(line);
    }

    EventConnection connection;
};

void BuildStartBinding(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("StartCanvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& labelObject = world.CreateObject("StartLabel", &canvas.transform());
    labelObject.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.0f, -90.0f},
                                                            {680.0f, 90.0f});
    auto& text = labelObject.AddComponent<engine::Text>();
    text.fontSize = 52.0f;
    text.bold = true;
    text.text.reserve(64);
    auto& binding = world.CreateObject("PlayStartBinding").AddComponent<PlayStartBinding>();
    binding.label = engine::Ref<engine::Text>(text);
}

void BuildRoster(engine::World& world) {
    engine::GameObject& object = world.CreateObject("CharacterManager");
    auto& roster = object.AddComponent<CharacterManager>();
    const auto& bodies = art::CharacterBodies();
    const auto& stairs = art::StairLooks();
    for (std::size_t i = 0; i < std::size(ROSTER) && i < bodies.size() && i < stairs.size(); ++i) {
        const RosterEntry& entry = ROSTER[i];
        engine::GameObject& character =
            world.CreateObject("Character " + bodies[i].name, &object.transform());
        character.SetActive(false);
        character.AddComponent<engine::MeshRenderer>(bodies[i].mesh, bodies[i].material);
        auto& info = character.AddComponent<CharacterInfo>();
        info.characterSequenceNumber = static_cast<int>(i);
        info.characterName = entry.name;
        info.characterPrice = entry.price;
        info.isFree = entry.isFree;
        info.stairMesh = stairs[i].mesh;
        info.material = stairs[i].material;
        roster.characters.emplace_back(character);
    }
}

void BuildSound(engine::World& world) {
    // Synthesized once per program run; later scene loads bring a manager that gives way to the
    // first one anyway.
    static const GameClips clips = MakeGameClips();
    engine::GameObject& object = world.CreateObject("SoundManager");
    object.AddComponent<AudioChannel>();
    auto& sound = object.AddComponent<SoundManager>();
    sound.background.clip = clips.background;
    sound.button.clip = clips.button;
    sound.coin.clip = clips.coin;
    sound.item.clip = clips.item;
    sound.scored.clip = clips.scored;
    sound.bonusScore.clip = clips.bonusScore;
    sound.fall.clip = clips.fall;
    sound.obstacle.clip = clips.obstacle;
    sound.rewarded.clip = clips.rewarded;
    sound.unlock.clip = clips.unlock;
    sound.tick.clip = clips.tick;
}

void BuildCharacter(engine::World& world, const engine::GameObject& firstStair) {
    engine::GameObject& object = world.CreateObject("Player");
    object.tag = tags::PLAYER;
    object.transform().SetPosition(firstStair.transform().Position() +
                                   glm::vec3(0.0f, CHARACTER_HALF_HEIGHT, 0.0f));
    // The selected character's body replaces this one at the first frame.
    const art::ArtPiece& body = art::CharacterBodies().front();
    object.AddComponent<engine::MeshRenderer>(body.mesh, body.material);
    auto& volume = object.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = CHARACTER_RADIUS;
    auto& player = object.AddComponent<PlayerController>();

    engine::GameObject& trail = world.CreateObject("Trail", &object.transform());
    auto material = std::make_shared<engine::Material>();
    material->name = "Trail";
    material->unlit = true;
    material->alphaBlend = true;
    trail.AddComponent<engine::MeshRenderer>(nullptr, material);
    trail.AddComponent<PlayerTrail>();
    player.trail = trail;
}

engine::GameObject& BuildCamera(engine::World& world, engine::GameObject& firstStair) {
    engine::GameObject& object = world.CreateObject("MainCamera");
    object.tag = engine::MAIN_CAMERA_TAG;
    object.transform().SetPosition(firstStair.transform().Position() + CAMERA_OFFSET);
    object.transform().SetEulerAngles(CAMERA_ANGLES);
    object.AddComponent<engine::Camera>();
    auto& follow = object.AddComponent<CameraController>();
    follow.firstStair = firstStair;

    engine::GameObject& sun = world.CreateObject("Sun", &object.transform());
    sun.transform().SetEulerAngles(SUN_ANGLES);
    sun.AddComponent<engine::Light>();
    return object;
}

}  // namespace

void BuildGameplayPlayerParts(GameplaySceneRefs& refs) {
    engine::World& world = refs.world;
    BuildRoster(world);
    BuildSound(world);
    BuildCharacter(world, *refs.firstStair);
    refs.camera = BuildCamera(world, *refs.firstStair);
    BuildStartBinding(world);
}

}  // namespace game
