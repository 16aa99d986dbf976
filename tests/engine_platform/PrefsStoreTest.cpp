/*
 * Exercises the prefs store against real files: typed values that survive a reopen, saves paced by
 * time, damaged files and saves that fail. Most tests change a store in memory, save it, then open
 * the same folder again, so the second store shows what reached the disk. Damaged content is
 * written straight to the prefs path before opening, and a LogCapture created beforehand collects
 * the warnings. A fake clock fixes the time stamp in moved-aside names. Failing saves run in a
 * child process, so that dropped privileges and file size limits do not stick to the test program.
 */
#include "engine/platform/PrefsStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::RunInChild;
using ::testing::StartsWith;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;

// Compares the bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 10:15 local on the day used in the moved-aside file names below.
        Clock::SetFake(TicksFromCivil({2026, 12, 23, 9, 15, 0}), 3600);
    }
    // The fake time is shared by the whole process, so it must not leak into the next test.
    void TearDown() override { Clock::ClearFake(); }

    [[nodiscard]] std::string PrefsPath() const { return temp.File(PrefsStore::FILE_NAME); }

    // Reads a folder's store, as a start of the game would; each one read stays until the end
    // of the test.
    PrefsStore& Open(const std::string& folder) {
        opened.push_back(PrefsStore::Open(folder));
        return *opened.back();
    }
    PrefsStore& Open() { return Open(temp.Path()); }

    TempFolder temp;
    // Owns the stores through pointers, so references returned by Open stay valid when the vector
    // grows. Stores on one folder live side by side, and an older one does not notice what a newer
    // one saves.
    std::vector<std::unique_ptr<PrefsStore>> opened;
};

TEST_F(PrefsStoreTest, EveryTypeRoundTripsExactlyAcrossAReopen) {
    // Chosen for what text formats tend to lose: the sign of zero, a fraction with no finite
    // binary form, a subnormal (FLT_MIN / 8), both ends of the range, and infinities, for which
    // JSON has no number.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            FLT_MIN / 8.0f,
                            FLT_MAX,
                            -FLT_MAX,
                            16.25f,
                            1e-30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int ints[] = {0, -1, 42, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()};
    // Covers the empty string, characters JSON must escape, multi-byte UTF-8, and digits that must
    // come back as text rather than as a number.
    const std::string strings[] = {"",
                                   "plain",
                                   "quote \" backslash \\ tab \t newline \n",
                                   "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
                                   "-8586237700854775808",
                                   std::string(5000, 'x')};
    PrefsStore& store = Open();
    for (size_t i = 0; i < std::size(floats); ++i) {
        store.SetFloat("F" + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        store.SetInt("I" + std::to_string(i), ints[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        store.SetString("S" + std::to_string(i), strings[i]);
    }
    // Kept out of the list above because a NaN is checked with isnan, not by its bits.
    store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());

    LogCapture log;
    PrefsStore& reopened = Open();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(reopened.IsDirty());
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default 7.0f is not among the stored values, so a missing key shows up as a
        // mismatch.
        const float back = reopened.GetFloat("F" + std::to_string(i), 7.0f);
        EXPECT_TRUE(SameBits(back, floats[i])) << floats[i] << " came back as " << back;
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(reopened.GetInt("I" + std::to_string(i), 7), ints[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reopened.GetString("S" + std::to_string(i), "?"), strings[i]);
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("NaN", 0.0f)));
}

// A set replaces both value and type: the key goes from int to string to float, and after the
// reopen only the float read finds it.
TEST_F(PrefsStoreTest, AKeyHasOneTypeAndReadingAnotherTypeGivesTheDefault) {
    PrefsStore& store = Open();
    store.SetInt("KEY", 5);
    EXPECT_EQ(store.GetFloat("KEY", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("KEY", "none"), "none");
    store.SetString("KEY", "text");
    EXPECT_EQ(store.GetInt("KEY", -1), -1);
    EXPECT_EQ(store.GetString("KEY"), "text");
    store.SetFloat("KEY", 0.5f);
    ASSERT_TRUE(store.Save());
    PrefsStore& reopened = Open();
    EXPECT_EQ(reopened.GetFloat("KEY"), 0.5f);
    EXPECT_EQ(reopened.GetString("KEY", "none"), "none");
    EXPECT_EQ(reopened.GetInt("ABSENT", 9), 9);
}

TEST_F(PrefsStoreTest, ChangesMarkTheStoreDirtyUntilSaved) {
    PrefsStore& store = Open();
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(store.IsDirty());

    // Relies on the flush above having cleared the dirty mark: only then does a clean store show
    // that an equal value, or deleting an absent key, changes nothing.
    store.SetInt("A", 1);
    EXPECT_FALSE(store.IsDirty()) << "setting the same value is no change";
    store.DeleteKey("MISSING");
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("A");
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_TRUE(store.HasKey("B"));
    ASSERT_TRUE(store.FlushIfDirty());
    // This store becomes opened.back(), the one emptied and saved below. The first store still
    // holds "B" in memory but is not saved again.
    EXPECT_FALSE(Open().HasKey("A"));

    (*opened.back()).DeleteAll();
    EXPECT_TRUE((*opened.back()).IsDirty());
    ASSERT_TRUE((*opened.back()).Save());
    EXPECT_FALSE(Open().HasKey("B"));
}

TEST_F(PrefsStoreTest, FlushWritesNothingWhenNothingChanged) {
    PrefsStore& store = Open();
    store.SetString("S", "v");
    ASSERT_TRUE(store.Save());
    // Removing the file makes a needless write visible: a flush that wrote anything would bring it
    // back.
    unlink(PrefsPath().c_str());
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(FileExists(PrefsPath()));
    store.SetString("S", "w");
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_TRUE(FileExists(PrefsPath()));
}

TEST_F(PrefsStoreTest, AWorldSavesItsStoreAtTheEndOfAFrameWhenDueOrAskedAndBeforeASceneGoes) {
    World world;
    world.Scenes().Register("Empty", [](World&) {});
    PrefsStore& store = world.Install<PrefsStore>(PrefsStore::Open(temp.Path()));
    EXPECT_EQ(&world.Service<PrefsStore>(), &store);
    EXPECT_EQ(store.FilePath(), PrefsPath());
    // Opens a fresh store for each look, so it reports the file's content and not the value held
    // by the installed store; -1 means the key is not there.
    const auto onDisk = [&] { return Open().GetInt("A", -1); };

    store.SetInt("A", 1);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(onDisk(), 1) << "the first change after opening is saved at once";
    store.SetInt("A", 2);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(onDisk(), 1) << "the next one waits for the interval";
    store.SaveAtEndOfFrame();
    EXPECT_EQ(onDisk(), 1) << "asked for, the save still waits for the end of the frame";
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(onDisk(), 2);
    store.SetInt("A", 3);
    // 170 frames of 1/60 s come to about 2.83 s since the last save. The 10/60 s step that follows
    // brings it to 3.0 s, where the save is due.
    for (int frame = 0; frame < 170; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(onDisk(), 2) << "still within the interval";
    world.Step(10.0f / 60.0f);
    EXPECT_EQ(onDisk(), 3);
    store.SetInt("A", 4);
    // No Step runs between the change and this check, so loading the scene has to do the save
    // itself.
    ASSERT_TRUE(world.Scenes().LoadNow("Empty").IsOk());
    EXPECT_EQ(onDisk(), 4);
}

// EXPECT_DEATH runs the block in a child process and matches the message against its error output,
// so the stop does not end the test run.
TEST(PrefsStoreDeathTest, AWorldGivenNoStoreStopsNamingIt) {
    EXPECT_DEATH(
        {
            World world;
            (void)world.Service<PrefsStore>();
        },
        "World::Service<engine::PrefsStore>: this World was given none");
}

TEST_F(PrefsStoreTest, AMissingFileIsAFreshStartWithoutWarning) {
    LogCapture log;
    PrefsStore& store = Open();
    EXPECT_FALSE(store.HasKey("BESTSCORE"));
    EXPECT_TRUE(log.Lines().empty());
}

// The content is a whole file for DamagedPrefsTest but a single entry for DamagedEntryTest. The
// reason is a part of the expected warning, not all of it.
struct DamagedCase {
    const char* name;
    std::string content;
    const char* reason;
};

class DamagedPrefsTest : public PrefsStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

// Covers files from which no entry can be kept. The bytes survive under the new name, the old name
// is free until the next save, and the reopen at the end adds no second warning.
TEST_P(DamagedPrefsTest, IsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    const DamagedCase& c = GetParam();
    WriteText(PrefsPath(), c.content);
    LogCapture log;
    PrefsStore& store = Open();

    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0].Text();
    EXPECT_THAT(line, StartsWith("prefs: warning: prefs.json unreadable ("));
    EXPECT_THAT(line, HasSubstr(c.reason));
    EXPECT_THAT(line, EndsWith("), moved aside to prefs.json.bad-20261223T101500; using defaults"));
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500")), c.content);
    EXPECT_FALSE(FileExists(PrefsPath()));
    EXPECT_FALSE(store.HasKey("A"));

    store.SetInt("A", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Open().GetInt("A"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// In NoEntryLeft, 1e400 exceeds a double and the only entry is lost with it, so the whole file
// counts as unreadable. The same number beside good entries costs just its own entry, as in the
// BrokenFileTest cases.
INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedPrefsTest,
    ::testing::Values(DamagedCase{"CutShort", "{\"A\": {\"type\": \"int\", \"val", "line 1"},
                      DamagedCase{"Empty", "", "unexpected end of input"},
                      DamagedCase{"NoEntryLeft", "{\"A\": {\"type\": \"int\", \"value\": 1e400}}",
                                  "number overflow"},
                      DamagedCase{"ArrayWithGarbage", "[1, 2] x", "line 1"},
                      DamagedCase{"TopLevelArray", "[1, 2]", "not a JSON object"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// One damaged entry among good ones: "A" is the damaged one, the others must survive.
class DamagedEntryTest : public PrefsStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedEntryTest, IsDroppedAloneWithOneWarningNamingItsKey) {
    const DamagedCase& c = GetParam();
    // The damaged entry sits between good ones, so reading must carry on past it as well as keep
    // what came before.
    const std::string content = "{\"BESTSCORE\": {\"type\": \"int\", \"value\": 55},\n" +
                                c.content +
                                ",\n\"VELMORO_COINS\": {\"type\": \"int\", \"value\": 39},\n"
                                "\"name\": {\"type\": \"string\", \"value\": \"Fox\"}}";
    WriteText(PrefsPath(), content);
    LogCapture log;
    PrefsStore& store = Open();

    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0].Text();
    EXPECT_THAT(line, StartsWith("prefs: warning: entry \"A\" of prefs.json dropped ("));
    EXPECT_THAT(line, HasSubstr(c.reason));
    EXPECT_THAT(line, EndsWith("the original is kept as prefs.json.bad-20261223T101500"));
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500")), content);
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("BESTSCORE"), 55);
    EXPECT_EQ(store.GetInt("VELMORO_COINS"), 39);
    EXPECT_EQ(store.GetString("name"), "Fox");

    // The next save writes the good entries without the damaged one; no further warning.
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.FlushIfDirty());
    PrefsStore& reopened = Open();
    EXPECT_EQ(reopened.GetInt("BESTSCORE"), 55);
    EXPECT_EQ(reopened.GetInt("VELMORO_COINS"), 39);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// These cases are valid JSON with a wrong entry. 4294967296 is 2^32 and would become 0 if cut to
// 32 bits; 12.0 is refused as an int although it is whole; 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedEntryTest,
    ::testing::Values(
        DamagedCase{"BareValue", "\"A\": 3", "\"A\" is not a {type, value} pair"},
        DamagedCase{"NoValue", "\"A\": {\"type\": \"int\"}", "\"A\" is not a {type, value}"},
        DamagedCase{"UnknownType", "\"A\": {\"type\": \"bool\", \"value\": true}",
                    "\"A\" has unknown type \"bool\""},
        DamagedCase{"IntAsText", "\"A\": {\"type\": \"int\", \"value\": \"7\"}",
                    "\"A\" is not a 32-bit int"},
        DamagedCase{"IntTooBig", "\"A\": {\"type\": \"int\", \"value\": 4294967296}",
                    "\"A\" is not a 32-bit int"},
        DamagedCase{"IntWrittenAsFloat", "\"A\": {\"type\": \"int\", \"value\": 12.0}",
                    "\"A\" is not a 32-bit int"},
        DamagedCase{"IntWithFraction", "\"A\": {\"type\": \"int\", \"value\": 1.5}",
                    "\"A\" is not a 32-bit int"},
        DamagedCase{"FloatAsWord", "\"A\": {\"type\": \"float\", \"value\": \"abc\"}",
                    "\"A\" is not a float"},
        DamagedCase{"FloatTooBig", "\"A\": {\"type\": \"float\", \"value\": 1e300}",
                    "\"A\" is out of float range"},
        DamagedCase{"StringAsNumber", "\"A\": {\"type\": \"string\", \"value\": 5}",
                    "\"A\" is not a string"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// Damage that breaks the JSON of the whole file: the file is read entry by entry, and only the
// entries the damage touches are lost.
struct BrokenCase {
    const char* name;
    std::string damage;  // between the two good entries, in place of a third
    std::string tail;    // after the closing brace
    // Beginnings of the expected log lines after "prefs: warning: ", in the order they are logged.
    // Their number must match exactly.
    std::vector<std::string> warnings;
    bool damagedKept;  // whether "A" survives
};

class BrokenFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, KeepsEveryEntryTheDamageDoesNotTouch) {
    const BrokenCase& c = GetParam();
    const std::string content = "{\"BESTSCORE\": {\"type\": \"int\", \"value\": 55},\n" + c.damage +
                                ",\n\"VELMORO_COINS\": {\"type\": \"int\", \"value\": 39}}" +
                                c.tail;
    // Parsing without exceptions yields a discarded value on a syntax error. This guards the cases
    // themselves: content that still parsed would test the per-entry path instead.
    ASSERT_TRUE(nlohmann::json::parse(content, nullptr, false).is_discarded())
        << "the damage must break the whole file";
    WriteText(PrefsPath(), content);
    LogCapture log;
    PrefsStore& store = Open();

    EXPECT_EQ(store.GetInt("BESTSCORE"), 55);
    EXPECT_EQ(store.GetInt("VELMORO_COINS"), 39);
    EXPECT_EQ(store.HasKey("A"), c.damagedKept);
    ASSERT_EQ(log.Lines().size(), c.warnings.size());
    for (size_t i = 0; i < c.warnings.size(); ++i) {
        const std::string line = log.Lines()[i].Text();
        EXPECT_THAT(line, StartsWith("prefs: warning: " + c.warnings[i]));
        EXPECT_THAT(line, EndsWith("the original is kept as prefs.json.bad-20261223T101500"));
    }
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500")), content);

    // The next save writes a whole file of what was kept: read again without a word.
    ASSERT_TRUE(store.FlushIfDirty());
    LogCapture again;
    PrefsStore& reopened = Open();
    EXPECT_TRUE(again.Lines().empty());
    EXPECT_EQ(reopened.GetInt("BESTSCORE"), 55);
    EXPECT_EQ(reopened.GetInt("VELMORO_COINS"), 39);
}

const std::string DROPPED_A = "entry \"A\" of prefs.json dropped (";

INSTANTIATE_TEST_SUITE_P(
    Prefs, BrokenFileTest,
    ::testing::Values(
        BrokenCase{"NotUtf8",
                   "\"A\": {\"type\": \"string\", \"value\": \"F\xffx\"}",
                   "",
                   {"entry \"A\" of prefs.json held bytes that are not UTF-8, read with U+FFFD"},
                   true},
        BrokenCase{"NaN",
                   "\"A\": {\"type\": \"float\", \"value\": NaN}",
                   "",
                   {DROPPED_A + "not valid JSON, at line 2)"},
                   false},
        BrokenCase{"NumberTooLargeForADouble",
                   "\"A\": {\"type\": \"float\", \"value\": 1e400}",
                   "",
                   {DROPPED_A + "a number too large to read, at line 2)"},
                   false},
        BrokenCase{"TextAfterTheEnd",
                   "\"A\": {\"type\": \"int\", \"value\": 1}",
                   "\n\ngarbage",
                   {"text at line 5 of prefs.json dropped (after the end of the object)"},
                   true},
        BrokenCase{"AStringLeftOpen",
                   "\"A\": {\"type\": \"string\", \"value\": \"abc}",
                   "",
                   {DROPPED_A + "not valid JSON, at line 2)"},
                   false},
        BrokenCase{"TextThatIsNoEntry",
                   "\"A\": {\"type\": \"int\", \"value\": 1},\nxyz",
                   "",
                   {"text at line 3 of prefs.json dropped (no entry of the form \"key\": value)"},
                   true}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

TEST_F(PrefsStoreTest, AFileLargerThanAnyTheGameWritesIsMovedAsideUnread) {
    WriteText(PrefsPath(), "{}");
    // Grows the file to one byte past the limit, the smallest size that must be refused. The
    // warning has to quote both sizes.
    std::filesystem::resize_file(PrefsPath(), PrefsStore::MAX_FILE_BYTES + 1);
    LogCapture log;
    PrefsStore& store = Open();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].message,
                HasSubstr("unreadable (" + std::to_string(PrefsStore::MAX_FILE_BYTES + 1) +
                          " bytes, more than the " + std::to_string(PrefsStore::MAX_FILE_BYTES) +
                          " it may hold), moved aside"));
    EXPECT_FALSE(FileExists(PrefsPath()));
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Save());
}

// Three wrong reads, two as an int and one as a string, give a single warning that names the first
// mismatch.
TEST_F(PrefsStoreTest, ReadingAKeyAsTheWrongTypeWarnsOnceAndKeepsTheValue) {
    PrefsStore& store = Open();
    store.SetFloat("VELMORO_COINS", 12.0f);
    LogCapture log;
    EXPECT_EQ(store.GetInt("VELMORO_COINS", 7), 7);
    EXPECT_EQ(store.GetInt("VELMORO_COINS", 7), 7);
    EXPECT_EQ(store.GetString("VELMORO_COINS", "x"), "x");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text(),
              "prefs: warning: \"VELMORO_COINS\" holds a float, read as an int; using the "
              "default");
    EXPECT_EQ(store.GetFloat("VELMORO_COINS"), 12.0f);
    // Missing keys are no mistake.
    EXPECT_EQ(store.GetInt("absent", 3), 3);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PrefsStoreTest, ALinkedFileKeepsItsLinkAcrossSaves) {
    const std::string real = temp.File("dotfiles");
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    WriteText(real + "/prefs.json", "{\"A\": {\"type\": \"int\", \"value\": 1}}");
    // The prefs path is a link into another folder. Replacing the link itself would cut the user's
    // real file off from later saves.
    ASSERT_EQ(symlink((real + "/prefs.json").c_str(), PrefsPath().c_str()), 0);
    PrefsStore& store = Open();
    EXPECT_EQ(store.GetInt("A"), 1);
    store.SetInt("A", 2);
    ASSERT_TRUE(store.Save());
    struct stat info {};
    // lstat looks at the link, where stat would follow it and report a regular file either way.
    ASSERT_EQ(lstat(PrefsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Open().GetInt("A"), 2);
    EXPECT_THAT(ReadText(real + "/prefs.json"), HasSubstr("\"value\": 2"));
}

TEST_F(PrefsStoreTest, DueFlushesSaveAChangeAtOnceThenAtMostEveryInterval) {
    PrefsStore& store = Open();
    // Parses the raw file rather than opening another store; content that is not an object, or has
    // no COINS, gives -1.
    const auto onDisk = [&] {
        const auto root = nlohmann::json::parse(ReadText(PrefsPath()), nullptr, false);
        return root.is_object() && root.contains("COINS") ? root["COINS"]["value"].get<int>() : -1;
    };
    double now = 100.0;
    // With nothing to write the call succeeds, creates no file and does not start the interval:
    // the change below is saved at the same time, 100.0.
    EXPECT_TRUE(store.FlushIfDue(now));
    EXPECT_FALSE(FileExists(PrefsPath()));

    store.SetInt("COINS", 1);
    EXPECT_TRUE(store.FlushIfDue(now));
    EXPECT_EQ(onDisk(), 1);

    store.SetInt("COINS", 2);
    now += PrefsStore::SAVE_INTERVAL / 2;
    // False means a change is still waiting. Two halves of the interval then add up to exactly
    // SAVE_INTERVAL, which already counts as due.
    EXPECT_FALSE(store.FlushIfDue(now));
    EXPECT_EQ(onDisk(), 1);
    now += PrefsStore::SAVE_INTERVAL / 2;
    EXPECT_TRUE(store.FlushIfDue(now));
    EXPECT_EQ(onDisk(), 2);

    // A clock that starts again (a new World) does not hold saves back.
    store.SetInt("COINS", 3);
    // The time given lies before the last save, so the elapsed time is negative. It must count as
    // due, or saves would stall until the new clock caught up.
    EXPECT_TRUE(store.FlushIfDue(0.0));
    EXPECT_EQ(onDisk(), 3);
}

// Both the plain name and "-2" are taken, so the third file has to land on "-3" with the earlier
// two unchanged.
TEST_F(PrefsStoreTest, MovedAsideNamesNeverReplaceEarlierOnes) {
    WriteText(temp.File("prefs.json.bad-20261223T101500"), "first");
    WriteText(temp.File("prefs.json.bad-20261223T101500-2"), "second");
    WriteText(PrefsPath(), "third");
    LogCapture log;
    Open();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].message,
                HasSubstr("moved aside to prefs.json.bad-20261223T101500-3;"));
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500")), "first");
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500-2")), "second");
    EXPECT_EQ(ReadText(temp.File("prefs.json.bad-20261223T101500-3")), "third");
}

TEST_F(PrefsStoreTest, AnUnreadableFileIsMovedAsideToo) {
    struct Case {
        const char* kind;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"a folder", [](const char* path) { return mkdir(path, 0700); }},
        // Opening one to read would wait for a writer forever.
        {"a named pipe", [](const char* path) { return mkfifo(path, 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempFolder folder;
        const std::string path = folder.File(PrefsStore::FILE_NAME);
        ASSERT_EQ(c.make(path.c_str()), 0);
        // Runs in a child with a 5 s alarm, so an open that blocks on the pipe ends as 128 +
        // SIGALRM instead of hanging the whole run.
        const int code = RunInChild([&] {
            alarm(5);
            LogCapture log;
            PrefsStore& store = Open(folder.Path());
            const bool said = log.Lines().size() == 1 &&
                              log.Lines()[0].message.find(std::string("unreadable (is ") + c.kind +
                                                          ", not a regular file), moved aside") !=
                                  std::string::npos;
            store.SetInt("A", 1);
            return said && store.Save() ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "blocked" : "no warning or no save");
        // Reads in the parent what the child saved, which shows that the path was free for a
        // regular file again.
        EXPECT_EQ(Open(folder.Path()).GetInt("A"), 1);
    }
}

// A save cut off by a kill leaves a partial file under a temporary name that carries a process id.
// Here that process has ended, so opening must ignore the content and also remove the file.
TEST_F(PrefsStoreTest, AStaleTemporaryFileFromAKilledSaveIsIgnored) {
    PrefsStore& store = Open();
    store.SetInt("BESTSCORE", 12);
    ASSERT_TRUE(store.Save());
    const pid_t dead = testing::EndedProcessId();
    const std::string stale = temp.File(".prefs.json.tmp-" + std::to_string(dead) + "-0");
    WriteText(stale, "{\"BESTSCORE\": {\"type\": \"int\", \"va");

    LogCapture log;
    EXPECT_EQ(Open().GetInt("BESTSCORE"), 12);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(FileExists(stale));
}

// Exit codes of the save-failure children, so the parent can tell which check broke.
enum SaveChild { SAVE_OK = 0, SAVE_SUCCEEDED, NOT_DIRTY, NO_WARNING, RETRY_FAILED, NO_DROP };

// Runs in a child process where the caller has already made saving fail. It expects a refused
// save, a store that is still dirty and exactly one warning, and returns the code of the first
// check that breaks. The 20000-byte PAD takes the file well past the 4096-byte limit some callers
// set.
int FailAndRetrySave(const std::string& folder, bool retryAfterwards) {
    LogCapture log;
    const std::unique_ptr<PrefsStore> opened = PrefsStore::Open(folder);
    PrefsStore& store = *opened;
    store.SetInt("BESTSCORE", 99);
    store.SetString("PAD", std::string(20000, 'p'));
    if (store.Save()) {
        return SAVE_SUCCEEDED;
    }
    if (!store.IsDirty()) {
        return NOT_DIRTY;
    }
    if (log.Lines().size() != 1 ||
        log.Lines()[0].Text().rfind("prefs: warning: could not save ", 0) != 0) {
        return NO_WARNING;
    }
    if (retryAfterwards) {
        // Raising the limit again works without privileges because the callers lowered only the
        // soft limit and left the hard one unlimited.
        rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        // FlushIfDirty writes only if the failed save left the store dirty, so the retry depends
        // on that mark.
        if (!store.FlushIfDirty() || store.IsDirty()) {
            return RETRY_FAILED;
        }
    }
    return SAVE_OK;
}

class FailedSaveTest : public PrefsStoreTest {
protected:
    // The base SetUp comes first because it sets the fake clock. The good file saved here is what
    // a failed save must leave untouched.
    void SetUp() override {
        PrefsStoreTest::SetUp();
        PrefsStore& store = Open();
        store.SetInt("BESTSCORE", 7);
        ASSERT_TRUE(store.Save());
        oldContent = ReadText(PrefsPath());
    }

    std::string oldContent;
};

TEST_F(FailedSaveTest, InAReadOnlyFolderReportsFailureAndKeepsTheOldFile) {
    // Readable by everyone, so the child still loads the old file after giving up root.
    ASSERT_EQ(chmod(PrefsPath().c_str(), 0644), 0);
    // Without write permission on the folder, no new file can be created in it and none renamed,
    // although the prefs file can still be read.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0555), 0);
    const int code = RunInChild([&] {
        // Root writes anywhere, so the child gives up root first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return static_cast<int>(NO_DROP);
        }
        return FailAndRetrySave(temp.Path(), false);
    });
    // Restored before the checks, since a skip or failure below could otherwise leave the folder
    // read-only for its cleanup.
    chmod(temp.Path().c_str(), 0700);
    if (code == NO_DROP) {
        GTEST_SKIP() << "cannot give up root here";
    }
    EXPECT_EQ(code, SAVE_OK);
    EXPECT_EQ(ReadText(PrefsPath()), oldContent);
    EXPECT_EQ(Open().GetInt("BESTSCORE"), 7);
}

TEST_F(FailedSaveTest, CutShortByAFullDiskReportsFailureKeepsTheOldFileAndRetriesLater) {
    const int code = RunInChild([&] {
        // A file size limit makes the write fail midway, as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. A write past 4096 bytes then fails with an error,
        // because the ignored SIGXFSZ no longer kills the process.
        rlimit small{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        return FailAndRetrySave(temp.Path(), true);
    });
    EXPECT_EQ(code, SAVE_OK);
    PrefsStore& store = Open();
    EXPECT_EQ(store.GetInt("BESTSCORE"), 99) << "the retry in the child wrote the new values";
}

TEST_F(FailedSaveTest, CutShortWithoutRetryLeavesTheOldFileWhole) {
    const int code = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        return FailAndRetrySave(temp.Path(), false);
    });
    EXPECT_EQ(code, SAVE_OK);
    EXPECT_EQ(ReadText(PrefsPath()), oldContent);
    std::vector<std::string> leftovers;
    // The iterator also lists names that begin with a dot, so a temporary file left by the failed
    // save would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        leftovers.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(leftovers, std::vector<std::string>{"prefs.json"});
}

TEST_F(FailedSaveTest, AFullDiskIsToldOnceAndThenOnceAMinute) {
    // 1 + the warnings seen after a minute of retries, then after one more; 100 + a count when
    // the first minute said too much.
    const int code = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        // Replaces the fixture's fake time in the child only; the parent's clock is unaffected.
        Clock::SetFake(TicksFromCivil({2027, 1, 4, 12, 0, 0}), 0);
        LogCapture log;
        PrefsStore& store = Open();
        store.SetString("PAD", std::string(20000, 'p'));
        // The retries of a running game, every 3 s for most of a minute.
        for (int i = 0; i < 19; ++i) {
            store.FlushIfDue(3.0 * i);
            Clock::AdvanceFake(3 * TICKS_PER_SECOND);
        }
        if (log.Lines().size() != 1) {
            return 100 + static_cast<int>(log.Lines().size());
        }
        // The clock now stands at 60 s, a full minute after the first warning, so this failure is
        // told again and the count becomes 2.
        Clock::AdvanceFake(3 * TICKS_PER_SECOND);
        store.FlushIfDue(60.0);
        return static_cast<int>(log.Lines().size());
    });
    EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace engine
