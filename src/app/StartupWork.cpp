#include "app/StartupWork.h"

#include "engine/render/Font.h"
#include "scenes/GameplayScreens.h"
#include "scenes/Services.h"

namespace app {

StartupWork::StartupWork(const std::string& scene)
    : worker([gameplay = scene == "Gameplay"] {
          // In the order the scene build needs them: the sounds of the services that come first
          // in every scene, then the screens; the texts only when the first frame is drawn.
          (void)game::SharedGameClips();
          if (gameplay) {
              game::PrepareScreenArt(game::ScreenArt::FirstScreen);
              game::PrepareScreenArt(game::ScreenArt::Later);
          }
          (void)engine::Font::Get(true);
          (void)engine::Font::Get(false);
      }) {}

StartupWork::~StartupWork() {
    Join();
}

void StartupWork::Join() {
    if (worker.joinable()) {
        worker.join();
    }
}

}  // namespace app
