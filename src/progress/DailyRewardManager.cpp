/*
 * Decides when the next reward is due and how large it is. A claim stores the end of the new
 * waiting period as an encoded UTC value, draws the reward and passes it to CoinManager as a debt.
 * Every question about availability goes back through GetNextRewardTime, which reads and decodes
 * the stored text anew, so no copy in memory can differ from the store. Times passed between the
 * methods are local ticks; only the encoded value is UTC.
 */
#include "progress/DailyRewardManager.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CoinManager.h"

namespace VelmoroGames {

namespace {

constexpr const char* REWARD_LOG_TAG = "reward";

constexpr uint64_t LOCAL_KIND_BIT = uint64_t{1} << 63;
constexpr int64_t TICKS_MASK = (int64_t{1} << 62) - 1;
// One above the mask. Adding it turns a small negative tick count into one that fits in 62 bits,
// and subtracting it undoes that: -1 is kept as 2^62 - 1.
constexpr int64_t TICKS_CEILING = int64_t{1} << 62;
// 9999-12-31 23:59:59.9999999, the last instant the stored form can name.
constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

int64_t OffsetTicks(int32_t seconds) {
    return int64_t{seconds} * engine::TICKS_PER_SECOND;
}

}  // namespace

int64_t DailyRewardManager::EncodeLocalTicks(int64_t localTicks) {
    int64_t utc = localTicks - OffsetTicks(engine::Clock::UtcOffsetSecondsAtLocal(localTicks));
    // A local time in the first hours of year 1 can lie before it in UTC: local 0 at an offset of
    // +1 hour gives -36,000,000,000 ticks. It is wrapped, so that its sign bits do not mix with
    // the kind bit.
    if (utc < 0) {
        utc += TICKS_CEILING;
    }
    // Joined as unsigned because bit 63 is the sign of an int64_t; after the cast back the value
    // is negative.
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | LOCAL_KIND_BIT);
}

std::optional<int64_t> DailyRewardManager::DecodeStoredValue(int64_t stored) {
    const auto bits = static_cast<uint64_t>(stored);
    int64_t ticks = stored & TICKS_MASK;
    if ((bits & LOCAL_KIND_BIT) != 0) {
        // The last day below the ceiling holds the wrapped negative values, far above MAX_TICKS,
        // so a real date cannot be mistaken for one. 2^62 - 36,000,000,000 becomes -36,000,000,000
        // again, and an offset of +1 hour brings it to 0.
        if (ticks > TICKS_CEILING - engine::TICKS_PER_DAY) {
            ticks -= TICKS_CEILING;
        }
        ticks += OffsetTicks(engine::Clock::UtcOffsetSecondsAtUtc(ticks));
        // When the offset leads to a time before year 1, a day is added, which keeps the time of
        // day.
        if (ticks < 0) {
            ticks += engine::TICKS_PER_DAY;
        }
    }
    // The mask lets through up to 2^62 - 1, which is more than MAX_TICKS, so the upper end needs
    // this test as well.
    if (ticks < 0 || ticks > MAX_TICKS) {
        return std::nullopt;
    }
    return ticks;
}

std::optional<std::string> DailyRewardManager::StoredText() {
    const engine::PrefsStore& prefs = engine::World::Current().Service<engine::PrefsStore>();
    if (!prefs.HasKey(NextRewardTimePPK)) {
        return std::nullopt;
    }
    return prefs.GetString(NextRewardTimePPK, "");
}

void DailyRewardManager::WarnUnreadable(std::string_view text, const char* why) const {
    // Once per text, not on every frame the screen asks.
    if (text == reportedText) {
        return;
    }
    reportedText = text;
    engine::LogWarning(REWARD_LOG_TAG, "the stored next reward time \"" + reportedText + "\" " +
                                           why + "; the reward counts as available now");
}

int64_t DailyRewardManager::GetNextRewardTime() const {
    // Asked every frame by the game-over screen: the key and the text are not copied.
    static const std::string key = NextRewardTimePPK;
    const int64_t now = engine::Clock::NowLocalTicks();
    const std::string_view text = Service<engine::PrefsStore>().PeekString(key);
    if (text.empty()) {
        return now;
    }
    int64_t stored = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, stored);
    // from_chars succeeds on leading digits alone, so "123abc" is only caught by last != end. A
    // number too large for 64 bits sets error.
    if (error != std::errc() || last != end) {
        WarnUnreadable(text, "is not a 64-bit number");
        return now;
    }
    const std::optional<int64_t> local = DecodeStoredValue(stored);
    if (!local) {
        WarnUnreadable(text, "lies outside the years 1 to 9999");
        return now;
    }
    return *local;
}

void DailyRewardManager::StoreNextRewardTime(int64_t localTicks) const {
    Service<engine::PrefsStore>().SetString(NextRewardTimePPK,
                                            std::to_string(EncodeLocalTicks(localTicks)));
}

int64_t DailyRewardManager::TimeUntilNextReward() const {
    // The clock is read a second time here. Where GetNextRewardTime fell back to its own earlier
    // reading, the difference is 0 or just below as time moves on, which CanRewardNow accepts.
    return GetNextRewardTime() - engine::Clock::NowLocalTicks();
}

bool DailyRewardManager::CanRewardNow() const {
    return TimeUntilNextReward() <= 0;
}

int DailyRewardManager::GetRandomReward() const {
    const int r = Service<engine::Random>().Range(minRewardValue, maxRewardValue + 1);
    // Integer division drops the remainder: a draw of 148 gives 29 and so 145. With the default
    // range, 150 comes from a draw of 150 alone, while 145 comes from 145 to 149.
    return (r / 5) * 5;
}

int64_t DailyRewardManager::NextPeriodEnd() const {
    // Widened to 64 bits before multiplying: the default 6 hours are 21,600 seconds or
    // 216,000,000,000 ticks, more than an int holds.
    const int64_t period =
        (int64_t{rewardHours} * 3600 + int64_t{rewardMinutes} * 60 + int64_t{rewardSeconds}) *
        engine::TICKS_PER_SECOND;
    return engine::Clock::NowLocalTicks() + period;
}

void DailyRewardManager::ResetNextRewardTime() {
    StoreNextRewardTime(NextPeriodEnd());
    Service<engine::PrefsStore>().Save();
}

int DailyRewardManager::ClaimReward() {
    // Has to come before OweCoins, whose save takes this value along. Whether a reward is due is
    // not tested here, so the caller asks CanRewardNow first.
    StoreNextRewardTime(NextPeriodEnd());
    const int reward = GetRandomReward();
    // One save for both: a game ended at any moment after this has either the old reward time
    // and nothing owed, or the new time and the whole reward owed or paid.
    if (CoinManager* coins = CoinManager::Instance.Get()) {
        coins->OweCoins(reward);
    } else {
        Service<engine::PrefsStore>().Save();
    }
    return reward;
}

void DailyRewardManager::Fields(engine::FieldVisitor& v) {
    // A period of up to a year and rewards a balance can hold.
    v("rewardHours", rewardHours, engine::FieldRange{0, 8784});
    v("rewardMinutes", rewardMinutes, engine::FieldRange{0, 59});
    v("rewardSeconds", rewardSeconds, engine::FieldRange{0, 59});
    v("minRewardValue", minRewardValue, engine::FieldRange{0, 1000000});
    v("maxRewardValue", maxRewardValue, engine::FieldRange{0, 1000000});
    // The ranges above check each value by itself, so the order of the two needs its own test.
    // Equal values are allowed.
    v.Check(minRewardValue <= maxRewardValue, "maxRewardValue", "at least minRewardValue",
            std::to_string(maxRewardValue));
}

void DailyRewardManager::Awake() {
    game::ClaimInstance(Instance, *this, game::InstanceRule::KeepFirstEndOfFrame);
}

void DailyRewardManager::OnDestroy() {
    game::ReleaseInstance(Instance, *this);
}

void DailyRewardManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    const std::optional<std::string> text = StoredText();
    // null tells a missing key from a stored text. Both branches build a json value because the
    // conditional needs one common type.
    out["nextRewardTime"] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace VelmoroGames
