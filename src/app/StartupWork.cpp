#include "app/StartupWork.h"

#include "engine/render/Font.h"
#include "scenes/GameplayScreens.h"
#include "scenes/Services.h"
#include "scenes/art/CharacterBodies.h"
#include "scenes/art/ObstacleArt.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"

namespace app {

namespace {

[[maybe_unused]] void Prepare(bool gameplay) {
    // In the order the scene build needs them: the meshes of the characters, the stairs
    // and what lies on them, while the saved sounds are read; the clips of the services
    // that come first in every scene; the screens; the texts, drawn in the first frame.
    (void)game::art::CharacterBodies();
    (void)game::art::StairLooks();
    if (gameplay) {
        (void)game::art::Pickups();
        (void)game::art::Obstacles();
    }
    (void)game::SharedGameClips();
    if (gameplay) {
        game::PrepareScreenArt(game::ScreenArt::FirstScreen);
        game::PrepareScreenArt(game::ScreenArt::Later);
    }
    (void)engine::Font::Get(true);
    (void)engine::Font::Get(false);
}

}  // namespace

StartupWork::StartupWork(const std::string& scene) {
#ifdef __EMSCRIPTEN__
    // The page has one thread: everything is made on first use, in the first frame.
    (void)scene;
#else
    worker = std::thread(Prepare, scene == "Gameplay");
#endif
}

StartupWork::~StartupWork() {
    Join();
}

void StartupWork::Join() {
    if (worker.joinable()) {
        worker.join();
    }
}

}  // namespace app
