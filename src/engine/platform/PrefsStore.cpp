/*
 * Holds typed values in a map and mirrors them to one JSON file, where a stored type name keeps
 * int 1 and float 1 apart. Opening parses the file as a whole; if that throws, it salvages single
 * entries, and a file that yields nothing usable is moved aside. Setters and deletes touch only
 * the map and raise dirty. The flush methods test that flag and end in Save, which lowers it once
 * the write succeeds. Periodic saves are spaced by lastFlushClock and lastSaveAttempt; Save has no
 * clock of its own, so it stamps itself with the last one seen.
 */
#include "engine/platform/PrefsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsSalvage.h"

namespace engine {

namespace {

constexpr const char* PREFS_TAG = "prefs";

using Json = nlohmann::json;

// The file's reason to be rejected; thrown only inside Decode.
struct BadShape {
    std::string reason;
};

// Non-finite floats have no JSON number form, so they are written as these words.
Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // A double holds every float exactly, so the value survives the round trip: 0.1f is written as
    // 0.10000000149011612 and narrows back to the same bits.
    return static_cast<double>(value);
}

// Reads back what FloatToJson writes. A string other than its three words falls through to the
// number test and is refused there.
float FloatFromJson(const std::string& key, const Json& value) {
    if (value.is_string()) {
        const auto& word = value.get_ref<const std::string&>();
        if (word == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (word == "inf" || word == "-inf") {
            const float inf = std::numeric_limits<float>::infinity();
            return word == "inf" ? inf : -inf;
        }
    }
    if (!value.is_number()) {
        throw BadShape{"\"" + key + "\" is not a float"};
    }
    const double number = value.get<double>();
    // Tested while still a double, because converting a value beyond the float range is undefined:
    // 3.4e38 passes, 1e39 is refused.
    if (std::fabs(number) > FLT_MAX) {
        throw BadShape{"\"" + key + "\" is out of float range"};
    }
    return static_cast<float>(number);
}

int IntFromJson(const std::string& key, const Json& value) {
    constexpr int64_t LOW = std::numeric_limits<int>::min();
    constexpr int64_t HIGH = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind has its own range test. 3000000000 fails here, is skipped below as unsigned and reaches
    // the throw; -5 takes the second branch; 7.0 is a float and is refused.
    if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(HIGH)) {
        return static_cast<int>(value.get<uint64_t>());
    }
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const int64_t number = value.get<int64_t>();
        if (number >= LOW && number <= HIGH) {
            return static_cast<int>(number);
        }
    }
    throw BadShape{"\"" + key + "\" is not a 32-bit int"};
}

Json Encode(const std::map<std::string, std::variant<int, float, std::string>>& values) {
    // Starting as an object makes an empty map save as {}. A default Json would save as null,
    // which Decode rejects as not an object.
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            // A braced list whose elements are all pairs led by a string becomes a JSON object,
            // here {"type": "int", "value": 5} for 5, and not nested arrays.
            root[key] = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            root[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
        } else {
            root[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
    }
    return root;
}

using Values = std::map<std::string, std::variant<int, float, std::string>>;

std::variant<int, float, std::string> DecodeEntry(const std::string& key, const Json& entry) {
    // The contains tests must come before the indexing below, since operator[] on a const Json
    // requires the key to exist. With the size fixed at 2, they also rule out extra members.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") ||
        !entry.contains("value") || !entry["type"].is_string()) {
        throw BadShape{"\"" + key + "\" is not a {type, value} pair"};
    }
    const auto& type = entry["type"].get_ref<const std::string&>();
    const Json& value = entry["value"];
    if (type == "int") {
        return IntFromJson(key, value);
    }
    if (type == "float") {
        return FloatFromJson(key, value);
    }
    if (type == "string" && value.is_string()) {
        return value.get<std::string>();
    }
    if (type == "string") {
        throw BadShape{"\"" + key + "\" is not a string"};
    }
    throw BadShape{"\"" + key + "\" has unknown type \"" + type + "\""};
}

using Dropped = std::vector<std::pair<std::string, std::string>>;

// One entry into `values`, or, damaged, into `dropped` with its reason.
void DecodeInto(const std::string& key, const Json& entry, Values& values, Dropped& dropped) {
    try {
        // The right side is evaluated first (C++17), so when DecodeEntry throws, no default int 0
        // is left under the key. If a salvaged file repeats a key and the later entry is damaged,
        // the earlier value stays.
        values[key] = DecodeEntry(key, entry);
    } catch (const BadShape& e) {
        dropped.emplace_back("entry \"" + key + "\"", e.reason);
    }
}

// Every entry that reads well; each damaged one goes to `dropped` with its reason instead, so
// one bad value never costs the others.
Values Decode(const Json& root, Dropped& dropped) {
    // The one BadShape that leaves Decode, as DecodeInto catches those of single entries. Load
    // answers it by moving the file aside.
    if (!root.is_object()) {
        throw BadShape{"not a JSON object"};
    }
    Values values;
    for (const auto& [key, entry] : root.items()) {
        DecodeInto(key, entry, values, dropped);
    }
    return values;
}

// The same for a file read entry by entry (see PrefsSalvage).
Values Decode(const PrefsSalvage& salvage, Dropped& dropped) {
    Values values;
    for (const auto& [key, entry] : salvage.entries) {
        DecodeInto(key, entry, values, dropped);
    }
    // These pieces never parsed as JSON; the loop above adds those that parsed but have the wrong
    // shape. Both end up in one list of warnings.
    for (const PrefsSalvage::Lost& lost : salvage.lost) {
        dropped.emplace_back(lost.what, lost.reason);
    }
    return values;
}

// "[json.exception.parse_error.101] parse error at line 3, column 1: ..." -> "line 3, ...".
std::string ParseErrorReason(const char* what) {
    std::string text = what;
    const size_t bracket = text.find("] ");
    if (bracket != std::string::npos) {
        text.erase(0, bracket + 2);
    }
    const std::string lead = "parse error at ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // message without either prefix passes through whole.
    if (text.rfind(lead, 0) == 0) {
        text.erase(0, lead.size());
    }
    return text;
}

// Gives 15 characters without colons or spaces, fit for a file name. It is only fine to the
// second, so FreeBadName has to deal with repeats.
std::string CompactLocalTime() {
    const CivilTime t = CivilFromTicks(Clock::NowLocalTicks());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// lstat does not follow links, so a symbolic link with a missing target still counts as taken.
bool PathTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Decides whether Put has anything to do. With == alone, a NaN set again every frame would differ
// from itself and keep the store dirty.
bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) {
        // Bit equality, so 0 and -0 differ and a stored NaN counts as unchanged.
        return std::memcmp(fa, fb, sizeof(float)) == 0;
    }
    // Variants compare their alternative before their value, so int 1 and float 1 differ and
    // setting the other type replaces the entry.
    return a == b;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& folder) {
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<PrefsStore>(new PrefsStore(folder));
}

PrefsStore::PrefsStore(std::string folder) : filePath(PathJoin(folder, FILE_NAME)) {
    RemoveStaleTempFiles(filePath);
    Load();
}

void PrefsStore::Load() {
    std::string error;
    const std::optional<std::string> bytes = ReadFile(filePath, &error, MAX_FILE_BYTES);
    if (!bytes) {
        // Nothing there is a fresh start; anything there that cannot be read is damaged.
        if (PathTaken(filePath)) {
            MoveAside(error);
        }
        return;
    }
    Dropped dropped;
    std::vector<std::string> repaired;
    try {
        values = Decode(Json::parse(*bytes), dropped);
    } catch (const BadShape& e) {
        MoveAside(e.reason);
        return;
    } catch (const Json::exception& e) {
        // One broken byte must not cost every value: read what is left entry by entry.
        const PrefsSalvage salvage = SalvagePrefs(*bytes);
        // The parse threw before the other Decode could run, so dropped is still empty and
        // receives only the losses of the salvage.
        values = Decode(salvage, dropped);
        // With nothing recovered, the single parse error is reported in place of a warning for
        // each lost piece. An empty file ends here too.
        if (values.empty()) {
            MoveAside(ParseErrorReason(e.what()));
            return;
        }
        repaired = salvage.repaired;
    }
    if (!dropped.empty() || !repaired.empty()) {
        KeepCopyOfDamaged(*bytes, dropped, repaired);
    }
}

std::string PrefsStore::FreeBadName() const {
    const std::string base = filePath + ".bad-" + CompactLocalTime();
    std::string target = base;
    // Names run base, base-2, base-3 when several are needed within one second. Renaming onto an
    // existing file would silently replace it, and with it an earlier kept original.
    for (int n = 2; PathTaken(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    return target;
}

void PrefsStore::KeepCopyOfDamaged(const std::string& bytes,
                                   const std::vector<std::pair<std::string, std::string>>& dropped,
                                   const std::vector<std::string>& repaired) {
    const std::string target = FreeBadName();
    const size_t slash = target.rfind('/');
    const std::string targetName = slash == std::string::npos ? target : target.substr(slash + 1);
    // Written before the warnings because each of them tells whether the original was kept. The
    // bytes are those read, with no repair applied.
    const WriteResult kept = WriteFileAtomic(target, bytes);
    const std::string aside = kept ? "the original is kept as " + targetName
                                   : "the original could not be kept aside (" + kept.error + ")";
    for (const auto& [what, reason] : dropped) {
        LogWarning(PREFS_TAG, what + " of " + FILE_NAME + " dropped (" + reason +
                                  "); the other entries are kept and " + aside);
    }
    for (const std::string& key : repaired) {
        LogWarning(PREFS_TAG, "entry \"" + key + "\" of " + FILE_NAME +
                                  " held bytes that are not UTF-8, read with U+FFFD in their "
                                  "place; " +
                                  aside);
    }
    // The next save writes the file without the damage.
    dirty = true;
}

// Leaves dirty alone, so an emptied store writes no new file until a value is set.
void PrefsStore::MoveAside(const std::string& reason) {
    values.clear();
    const std::string target = FreeBadName();
    const std::string shown = std::string(FILE_NAME) + " unreadable (" + reason + ")";
    const size_t slash = target.rfind('/');
    const std::string targetName = slash == std::string::npos ? target : target.substr(slash + 1);
    if (rename(filePath.c_str(), target.c_str()) != 0) {
        LogWarning(PREFS_TAG, shown + ", could not be moved aside (" + std::strerror(errno) +
                                  "); using defaults");
        return;
    }
    LogWarning(PREFS_TAG, shown + ", moved aside to " + targetName + "; using defaults");
}

void PrefsStore::Put(const std::string& key, Value value) {
    auto found = values.find(key);
    // Setting an equal value must not raise dirty, or a game that sets the same score every frame
    // would write the disk at each interval.
    if (found != values.end() && SameValue(found->second, value)) {
        return;
    }
    values[key] = std::move(value);
    dirty = true;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

// Null means missing, which is silent, or of another type, which warns once per key. The pointer
// leads into the map, so it holds only until that entry changes.
template <class T>
const T* PrefsStore::Find(const std::string& key, const char* wanted) const {
    auto found = values.find(key);
    if (found == values.end()) {
        return nullptr;
    }
    const T* value = std::get_if<T>(&found->second);
    if (!value && wrongTypeWarned.insert(key).second) {
        // Usually a key shared by two parts of the game by mistake; the stored value is left
        // as it is until one of them sets it.
        static constexpr const char* TYPE_NAMES[] = {"an int", "a float", "a string"};
        // index() is the position within Value, so TYPE_NAMES has to list the types in the same
        // order as the variant.
        LogWarning(PREFS_TAG, "\"" + key + "\" holds " + TYPE_NAMES[found->second.index()] +
                                  ", read as " + wanted + "; using the default");
    }
    return value;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const int* value = Find<int>(key, "an int");
    // The test is on the pointer, so a stored 0 is returned as 0 and not replaced by the default.
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(key, "a float");
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(key, "a string");
    return value ? *value : defaultValue;
}

// Goes around Find, so a key of another type gives an empty view without a warning. A stored empty
// string looks the same as a missing key.
std::string_view PrefsStore::PeekString(const std::string& key) const {
    auto found = values.find(key);
    const std::string* value =
        found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? std::string_view(*value) : std::string_view();
}

bool PrefsStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    // Erasing a key that is not there changes nothing, so it causes no save.
    if (values.erase(key) != 0) {
        dirty = true;
    }
}

void PrefsStore::DeleteAll() {
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
}

bool PrefsStore::Save() {
    // Stamped before the write, so a failed attempt also waits a full interval before FlushIfDue
    // retries it.
    lastSaveAttempt = lastFlushClock;
    // NOTE: text that is not valid UTF-8 is written with replacement characters rather than
    // failing the whole save.
    const std::string text =
        Encode(values).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    const WriteResult result = WriteFileAtomic(filePath, text);
    if (!result) {
        // Save can be called on a store that is not dirty; without this, a failure then would
        // never be retried.
        dirty = true;
        saveFailures.Log(LogLevel::Warning, PREFS_TAG,
                         "could not save " + filePath + " (" + result.error + "); will retry");
        return false;
    }
    saveFailures.Clear();
    dirty = false;
    ++savesWritten;
    return true;
}

bool PrefsStore::FlushIfDirty() {
    return !dirty || Save();
}

void PrefsStore::EndOfFrame(const FrameClock& clock) {
    // The exchange clears the request even when nothing is dirty, so it cannot linger and force a
    // save in some later frame.
    if (std::exchange(saveRequested, false) && dirty) {
        // Set first because Save copies it into lastSaveAttempt, from which the next interval is
        // counted.
        lastFlushClock = clock.realTime;
        Save();
        return;
    }
    FlushIfDue(clock.realTime);
}

bool PrefsStore::FlushIfDue(double now) {
    // After an attempt at 100, a clock restarted at 0.5 would wait until 103. Moving the attempt
    // to -2.5 makes a change due at once.
    if (now < lastFlushClock) {
        // A new World's clock starts again from zero.
        lastSaveAttempt = now - SAVE_INTERVAL;
    }
    lastFlushClock = now;
    // After an attempt at 10.0, a change waits at 12.9 and is saved at 13.0. Returning !dirty
    // tells a clean store from one still waiting.
    if (!dirty || now - lastSaveAttempt < SAVE_INTERVAL) {
        return !dirty;
    }
    return Save();
}

}  // namespace engine
