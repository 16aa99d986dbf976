/*
 * Passes on the share manager's loaded screenshot, or an empty pointer when there is no share
 * manager.
 */
#include "engine/render/Texture.h"
#include "game/GameManager.h"
#include "share/ShareManager.h"

namespace game {

std::shared_ptr<engine::Texture> GameManager::LoadedScrenshot() const {
    const VelmoroGames::ShareManager* share = VelmoroGames::ShareManager::Instance.Get();
    if (!share) {
        return nullptr;
    }
    return share->LoadedScrenshot();
}

}  // namespace game
