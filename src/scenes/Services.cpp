#include "scenes/Services.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AdmobController.h"
#include "ads/LocalAdNetworkView.h"
#include "ads/PlatformAdController.h"
#include "audio/AudioChannel.h"
#include "audio/GameClips.h"
#include "audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"
#include "progress/DailyRewardManager.h"
#include "progress/ScoreManager.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/StairLooks.h"
#include "share/ShareManager.h"

namespace game {
namespace {

// The body is about one unit tall and centred on its origin; the plinth's top face (the
// stair's origin) touches its bottom. The stair look, five units wide, is narrowed to a block
// a little wider than the body.
constexpr glm::vec3 PEDESTAL_POSITION{0.0f, -0.5f, 0.0f};
constexpr glm::vec3 PEDESTAL_SCALE{0.34f, 0.9f, 0.62f};

void PlaceRoster(engine::World& world) {
    engine::GameObject& object = world.CreateObject("CharacterManager");
    auto& roster = object.AddComponent<CharacterManager>();
    const auto& bodies = art::CharacterBodies();
    const auto& stairs = art::StairLooks();
    for (std::size_t i = 0; i < bodies.size() && i < stairs.size(); ++i) {
        engine::GameObject& character =
            world.CreateObject("Character " + bodies[i].name, &object.transform());
        character.SetActive(false);
        character.AddComponent<engine::MeshRenderer>(bodies[i].mesh, bodies[i].material);
        auto& info = character.AddComponent<CharacterInfo>();
        info.characterSequenceNumber = static_cast<int>(i);
        // Names, prices and free flags are the data file's; without it each character still
        // keeps an owned flag of its own.
        info.characterName = bodies[i].name;
        info.stairMesh = stairs[i].mesh;
        info.material = stairs[i].material;

        engine::GameObject& pedestal = world.CreateObject("Pedestal", &character.transform());
        pedestal.transform().SetLocalPosition(PEDESTAL_POSITION);
        pedestal.transform().SetLocalScale(PEDESTAL_SCALE);
        pedestal.AddComponent<engine::MeshRenderer>(stairs[i].mesh, stairs[i].material);
        roster.characters.emplace_back(character);
    }
}

void PlaceSound(engine::World& world) {
    const GameClips& clips = SharedGameClips();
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

// AdManager keeps its object across scene loads, so the adapters it calls for the whole program
// run live on it too; a later load's copy of the object gives way with everything on it.
void PlaceAds(engine::World& world) {
    engine::GameObject& object = world.CreateObject("AdManager");
    object.AddComponent<LocalAdNetworkView>();
    object.AddComponent<PlatformAdController>();
    object.AddComponent<AdmobController>();
    object.AddComponent<AdManager>();
}

}  // namespace

const GameClips& SharedGameClips() {
    // Made once per program run; later scene loads bring a manager that gives way to the first
    // one anyway.
    static const GameClips clips = MakeGameClips();
    return clips;
}

void PlaceServices(engine::World& world) {
    world.CreateObject("ScoreManager").AddComponent<VelmoroGames::ScoreManager>();
    world.CreateObject("CoinManager").AddComponent<VelmoroGames::CoinManager>();
    world.CreateObject("DailyRewardManager").AddComponent<VelmoroGames::DailyRewardManager>();
    world.CreateObject("ShareManager").AddComponent<VelmoroGames::ShareManager>();
    PlaceRoster(world);
    PlaceSound(world);
    PlaceAds(world);
}

}  // namespace game
