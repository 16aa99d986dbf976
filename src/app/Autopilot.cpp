#include "app/Autopilot.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"

namespace app {
namespace {

using game::GameState;
using game::ItemType;
using game::PlayerState;

// The screens' buttons the autopilot presses, by the names of their objects, the first found
// first: the house ad's close button lies over everything else while it plays.
constexpr std::array<std::string_view, 4> PRESSED_BUTTONS{"CloseBtn", "skipBtn", "restartBtn",
                                                          "playBtn"};
// A person takes a moment to read a screen before pressing.
constexpr int BUTTON_READING_FRAMES = 40;
constexpr uint64_t FRAMES_BETWEEN_TAPS = 30;

// The finger works in the lower middle of the screen, clear of the HUD and the banner.
constexpr float FINGER_HEIGHT = 0.4f;  // of the screen height, from the bottom
constexpr float FINGER_MIN_X = 0.1f;   // of the screen width
constexpr float FINGER_MAX_X = 0.9f;
// A drag step a little over the steering threshold (half a percent of the width per frame).
constexpr float FINGER_STEP = 0.008f;
// Close enough to the slot not to steer any more, in world units (slots lie one unit apart).
constexpr float ON_TARGET = 0.08f;
// Above the stair it left by this much, the character clears every obstacle standing on it.
constexpr float CLEAR_HEIGHT = 1.2f;
// Past this depth beyond the middle of the stair it left, nothing on that stair is in reach.
constexpr float LEFT_STAIR_DEPTH = 1.5f;

// What a slot is worth; an obstacle rules it out.
constexpr float OBSTACLE = -std::numeric_limits<float>::infinity();
constexpr float BONUS_VALUE = 3.0f;
constexpr float COIN_VALUE = 2.0f;
constexpr float ITEM_VALUE = 1.5f;
// Each unit of steering costs this much, so of two equal slots the nearer wins.
constexpr float DISTANCE_COST = 0.3f;
// Where the character may land, from the stair's middle (the stair is 5 units wide), and
// the steps in which landing places are weighed.
constexpr float STAIR_REACH = 2.2f;
constexpr float CANDIDATE_STEP = 0.05f;
// The character's volume meets an obstacle's about a unit from its middle, and a pickup's a
// little closer.
constexpr float OBSTACLE_CLEARANCE = 1.2f;
constexpr float PICKUP_REACH = 0.6f;

// The stair the character is hopping to: the nearest one ahead of the stair it stands on.
const game::StairController* NextStair(const game::GameManager& manager, float fromZ) {
    const game::StairController* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    // The place first: of the many pooled stairs, few are nearer than the best so far.
    auto consider = [&](const engine::GameObject* object) {
        if (!object || !object->activeInHierarchy()) {
            return;
        }
        float z = object->transform().Position().z;
        if (z > fromZ + 0.5f && z < bestZ) {
            if (const auto* stair = object->GetComponent<game::StairController>()) {
                best = stair;
                bestZ = z;
            }
        }
    };
    consider(manager.firstStair.Get());
    for (const engine::Ref<engine::GameObject>& stair :
         manager.Pool(game::PoolKind::Stair).Items()) {
        consider(stair.Get());
    }
    return best;
}

// What lies on the stair, in the stair's own x.
struct Load {
    std::array<float, 5> obstacles{};
    int obstacleCount = 0;
    std::array<float, 5> itemX{};
    std::array<float, 5> itemValue{};
    int itemCount = 0;
};

Load LoadOf(const game::StairController& stair) {
    Load load;
    for (const engine::Transform* child : stair.transform().Children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) {
            continue;
        }
        float x = child->LocalPosition().x;
        if (object.GetComponent<game::ObstacleController>()) {
            if (load.obstacleCount < static_cast<int>(load.obstacles.size())) {
                load.obstacles[load.obstacleCount++] = x;
            }
        } else if (const auto* item = object.GetComponent<game::ItemController>()) {
            if (load.itemCount < static_cast<int>(load.itemX.size())) {
                float value = object.CompareTag("BonusScore")      ? BONUS_VALUE
                              : item->ItemType() == ItemType::Coin ? COIN_VALUE
                                                                   : ITEM_VALUE;
                load.itemX[load.itemCount] = x;
                load.itemValue[load.itemCount++] = value;
            }
        }
    }
    return load;
}

// World x to land on: clear of every obstacle, on the most valuable pickups, the nearest of
// equals. Candidates run across the stair's top in small steps, so a slot next to an obstacle
// is taken a little off its middle, away from it.
float TargetX(const game::StairController& stair, float x) {
    float stairX = stair.transform().Position().x;
    Load load = LoadOf(stair);
    float bestX = x;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (float local = -STAIR_REACH; local <= STAIR_REACH + 1e-3f; local += CANDIDATE_STEP) {
        float score = 0.0f;
        for (int i = 0; i < load.obstacleCount; ++i) {
            if (std::fabs(load.obstacles[i] - local) < OBSTACLE_CLEARANCE) {
                score = OBSTACLE;
            }
        }
        for (int i = 0; i < load.itemCount; ++i) {
            if (std::fabs(load.itemX[i] - local) < PICKUP_REACH) {
                score += load.itemValue[i];
            }
        }
        score -= DISTANCE_COST * std::fabs(stairX + local - x);
        if (score > bestScore) {
            bestScore = score;
            bestX = stairX + local;
        }
    }
    return bestX;
}

const engine::Canvas* CanvasOf(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

void Autopilot::Feed(engine::World& world, engine::Input& input) {
    glm::ivec2 screen = world.Service<engine::RenderWorld>().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) {
        return;
    }
    // Buttons only matter between runs and on the revive offer; in play nothing is scanned.
    const game::GameManager* manager = game::GameManager::Instance.Get();
    const bool playing = manager && manager->GameState() == GameState::Playing;
    if (!playing && PressButton(world, input, screen)) {
        return;
    }
    Steer(world, input, screen);
}

bool Autopilot::PressButton(engine::World& world, engine::Input& input, glm::ivec2 screen) {
    const engine::GameObject* target = nullptr;
    std::size_t rank = PRESSED_BUTTONS.size();
    world.ForEachObject([&](engine::GameObject& object) {
        if (!object.activeInHierarchy()) {
            return;
        }
        const auto* button = object.GetComponent<engine::Button>();
        if (!button || !button->interactable) {
            return;
        }
        for (std::size_t i = 0; i < rank; ++i) {
            if (object.name == PRESSED_BUTTONS[i]) {
                target = &object;
                rank = i;
            }
        }
    });
    const engine::Canvas* canvas = target ? CanvasOf(*target) : nullptr;
    std::optional<engine::UiRect> rect;
    if (canvas) {
        rect = canvas->ScreenRect(*target, screen);
    }
    if (!rect) {
        buttonSeenFrames = 0;
        return false;
    }
    Lift(input);
    uint64_t frame = world.Clock().frameCount;
    if (++buttonSeenFrames >= BUTTON_READING_FRAMES &&
        frame >= lastTapFrame + FRAMES_BETWEEN_TAPS) {
        input.PointerPress(rect->Center());
        input.PointerRelease(rect->Center());
        lastTapFrame = frame;
        buttonSeenFrames = 0;
    }
    return true;
}

void Autopilot::Steer(engine::World& world, engine::Input& input, glm::ivec2 screen) {
    const game::GameManager* manager = game::GameManager::Instance.Get();
    const game::PlayerController* player = game::PlayerController::Instance.Get();
    if (!manager || !player) {
        Lift(input);
        return;
    }
    // Before the screens exist a tap anywhere starts the run.
    if (manager->GameState() == GameState::Prepare) {
        uint64_t frame = world.Clock().frameCount;
        if (frame >= lastTapFrame + BUTTON_READING_FRAMES) {
            glm::vec2 middle(0.5f * screen.x, FINGER_HEIGHT * screen.y);
            input.PointerPress(middle);
            input.PointerRelease(middle);
            lastTapFrame = frame;
        }
        return;
    }
    if (manager->GameState() != GameState::Playing ||
        player->PlayerState() != PlayerState::Living) {
        Lift(input);
        return;
    }
    glm::vec3 position = player->transform().Position();
    glm::vec3 from = player->CurrentStairPos();
    const game::StairController* stair = NextStair(*manager, from.z);
    // Low over the stair it is leaving, a sideways move could sweep through what stands on it.
    bool overLeftStair =
        position.z < from.z + LEFT_STAIR_DEPTH && position.y < from.y + CLEAR_HEIGHT;
    if (!stair || overLeftStair) {
        return;
    }
    float error = TargetX(*stair, position.x) - position.x;
    if (std::fabs(error) < ON_TARGET) {
        return;
    }
    float width = static_cast<float>(screen.x);
    float step = (error > 0.0f ? FINGER_STEP : -FINGER_STEP) * width;
    if (!fingerDown) {
        finger = glm::vec2(0.5f * width, FINGER_HEIGHT * screen.y);
        input.PointerPress(finger);
        fingerDown = true;
        return;
    }
    float next = finger.x + step;
    if (next < FINGER_MIN_X * width || next > FINGER_MAX_X * width) {
        Lift(input);  // a new press near the middle carries on next frame
        return;
    }
    finger.x = next;
    input.PointerMove(finger);
}

void Autopilot::Lift(engine::Input& input) {
    if (fingerDown) {
        input.PointerRelease(finger);
        fingerDown = false;
    }
}

}  // namespace app
