// The water's colour cycle: during a run the water material blends from one entry of
// waterColors to another, each blend taking waterColorLerpTime seconds of game time.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "game/GameManager.h"

namespace game {

// Started by PlayingGame each time the state becomes Playing. The state is tested only between
// blends: after leaving Playing the blend under way finishes, then the routine ends. Each blend
// starts from whatever colour the material shows and never targets the entry it just reached;
// as `previous` starts at 0, the first blend of a run never targets entry 0.
engine::Routine GameManager::ChangingWaterColor() {
    int previous = 0;
    while (gameState == game::GameState::Playing) {
        // The scene data is refused with fewer than two colours; a scene made without data (or
        // without water) simply has no cycle.
        const int count = static_cast<int>(waterColors.size());
        if (!waterMaterial || count < 2) {
            co_return;
        }
        int index = previous;
        while (index == previous) {
            index = Service<engine::Random>().Range(0, count);
        }
        previous = index;
        const engine::Color start = waterMaterial->color;
        const engine::Color end = waterColors[static_cast<std::size_t>(index)];
        // At least one frame per blend, so even a blend of no duration waits its turn.
        float t = 0.0f;
        do {
            t += engine::Time::DeltaTime();
            const float fraction = waterColorLerpTime > 0.0f ? t / waterColorLerpTime : 1.0f;
            // The last step lands on the target itself, not on a rounding of it.
            waterMaterial->color = fraction < 1.0f ? engine::Lerp(start, end, fraction) : end;
            co_await engine::NextFrame();
        } while (t < waterColorLerpTime);
    }
}

}  // namespace game
