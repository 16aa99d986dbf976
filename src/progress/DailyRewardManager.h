#pragma once
// DailyRewardManager: when the free coin gift may be collected again, and how much it is worth.
//
// The one thing it keeps is the next reward time, stored under "VELMOROGAMES_DAILY_REWARD_TIME"
// as the decimal text of a signed 64-bit value: the instant as UTC ticks (100 ns since
// 0001-01-01) in bits 0-61, and bit 63 set to mark a local time kept as UTC (so the text is
// always negative). Storing UTC keeps the remaining time when the device moves to another time
// zone. Values with bit 63 clear are read as plain ticks; the game never writes them.
//
// A stored text that cannot be parsed or decodes outside 0001-01-01..9999-12-31 is taken as
// "available now" (one warning, not one per frame); the next ResetNextRewardTime overwrites it.
//
// A long-lived service: a second copy destroys its own object at the end of the frame.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/SingleInstance.h"
#include "engine/core/Component.h"

namespace VelmoroGames {

class DailyRewardManager : public engine::ComponentT<DailyRewardManager> {
public:
    static inline game::InstanceRef<DailyRewardManager> Instance{
        "every first scene's services (PlaceServices)"};
    static constexpr const char* NextRewardTimePPK = "VELMOROGAMES_DAILY_REWARD_TIME";

    // Scene-set: the waiting period and the range the reward is drawn from.
    int rewardHours = 6;
    int rewardMinutes = 0;
    int rewardSeconds = 0;
    int minRewardValue = 100;
    int maxRewardValue = 150;

    // True once the stored next reward time has been reached (or when none is stored).
    [[nodiscard]] bool CanRewardNow() const;
    // Next reward time minus the current local time, in 100 ns ticks; <= 0 when available.
    [[nodiscard]] int64_t TimeUntilNextReward() const;
    // A uniform draw in [minRewardValue, maxRewardValue], rounded toward zero to a multiple of 5.
    [[nodiscard]] int GetRandomReward() const;
    // Starts the next waiting period: now + the period, stored and saved at once.
    void ResetNextRewardTime();
    // Collecting: starts the next waiting period and draws the reward, which is owed to the coin
    // balance (CoinManager::OweCoins) in the same save as the new reward time. Returns it.
    int ClaimReward();

    // The stored form of a local instant (ticks), using the local UTC offset in effect at it.
    [[nodiscard]] static int64_t EncodeLocalTicks(int64_t localTicks);
    // The local instant of a stored value; nothing when it lies outside the valid range.
    [[nodiscard]] static std::optional<int64_t> DecodeStoredValue(int64_t stored);
    // The stored text under NextRewardTimePPK, nothing when no such key is stored.
    [[nodiscard]] static std::optional<std::string> StoredText();

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    // "nextRewardTime": the stored text, or null.
    void Report(nlohmann::json& out) const override;

private:
    [[nodiscard]] int64_t GetNextRewardTime() const;
    // Stores it without saving: the caller saves, alone or with what goes in the same save.
    void StoreNextRewardTime(int64_t localTicks) const;
    [[nodiscard]] int64_t NextPeriodEnd() const;
    void WarnUnreadable(std::string_view text, const char* why) const;

    // The unreadable stored text last warned about.
    mutable std::string reportedText;
};

}  // namespace VelmoroGames
