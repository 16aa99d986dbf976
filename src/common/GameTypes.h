#pragma once
// Enumerations shared by the game's subsystems.

namespace game {

enum class GameState : int { Prepare = 0, Playing = 1, Revive = 2, GameOver = 3 };

// The state's name as reports and logs give it.
[[nodiscard]] constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Revive:
            return "Revive";
        case GameState::GameOver:
            return "GameOver";
    }
    return "?";
}

enum class PlayerState : int { Prepare = 0, Living = 1, Die = 2 };

// Asked of a new stair, Bonus_Score means "no extra item": every normal stair gets its
// bonus-score pickup anyway.
enum class ItemType : int { Bonus_Score = 0, Coin = 1, Magnet = 2, Mystery_Box = 3, Heart = 4 };

enum class MysteryBoxEventType : int {
    Fixed_Item_Position = 0,
    Fill_Coin = 1,
    Maximum_Player_Speed = 2,
    Collect_All_Coins = 3,
    Fill_Obstacle = 4,
    Destroy_All_Obstacles = 5,
};

enum class StairPosition : int {
    CENTER = 0,
    MIDDLE_LEFT = 1,
    MIDDLE_RIGHT = 2,
    CORNER_LEFT = 3,
    CORNER_RIGHT = 4,
};

enum class LerpType : int {
    Liner = 0,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
};

// Value counts, so that a scene data file naming a value none of these has is refused.
constexpr int FieldEnumCount(GameState) {
    return 4;
}
constexpr int FieldEnumCount(PlayerState) {
    return 3;
}
constexpr int FieldEnumCount(ItemType) {
    return 5;
}
constexpr int FieldEnumCount(MysteryBoxEventType) {
    return 6;
}
constexpr int FieldEnumCount(StairPosition) {
    return 5;
}
constexpr int FieldEnumCount(LerpType) {
    return 13;
}

}  // namespace game
