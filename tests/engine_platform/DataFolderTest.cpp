/*
 * Checks where the data folder lies, that it is created with private permissions, and how a
 * failure is reported. The default path comes from the environment, which each test overrides for
 * its own scope. Asking for the path is the step that creates the folder, so the tests call it
 * before they look at the disk or the log.
 */
#include "engine/platform/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing_support::ModeOf;
using testing_support::TempFolder;
using testing_support::WriteText;

TEST(DataFolder, DefaultFollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
    ScopedEnv home("HOME", "/home/tester");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values lead to the folder
    // under HOME. A null entry stands for unset.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/stairhop"},
        {nullptr, "/home/tester/.local/share/stairhop"},
        {"", "/home/tester/.local/share/stairhop"},
        {"relative/dir", "/home/tester/.local/share/stairhop"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, IsCreatedWithItsParentsPrivateToTheUser) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.File("share/deeper").c_str());
    DataFolder folder(DataFolder::DefaultPath());
    const std::string path = folder.Path();
    EXPECT_EQ(path, temp.File("share/deeper/stairhop"));
    // Neither parent exists beforehand, so the mode is checked on each level that had to be made,
    // not just the last.
    for (const std::string& made : {temp.File("share"), temp.File("share/deeper"), path}) {
        EXPECT_EQ(ModeOf(made), 0700u) << made;
    }
}

TEST(DataFolder, EachWorldHasTheFolderItWasGiven) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.File("xdg").c_str());
    World custom;
    custom.Install<DataFolder>(std::make_unique<DataFolder>(temp.File("custom")));
    World standard;
    standard.Install<DataFolder>(std::make_unique<DataFolder>(DataFolder::DefaultPath()));
    EXPECT_EQ(custom.Service<DataFolder>().Path(), temp.File("custom"));
    EXPECT_EQ(ModeOf(temp.File("custom")), 0700u);
    EXPECT_EQ(standard.Service<DataFolder>().Path(), temp.File("xdg/stairhop"));
    // Asked again after the other world's folder was used, to show that the second did not replace
    // the first.
    EXPECT_EQ(custom.Service<DataFolder>().Path(), temp.File("custom"));
}

TEST(DataFolder, FolderThatCannotBeCreatedIsReportedOnce) {
    TempFolder temp;
    // A regular file in the parent's place makes creation fail whatever rights the user has, which
    // a read-only folder would not do for root.
    WriteText(temp.File("blocker"), "a file, not a folder");
    DataFolder blocked(temp.File("blocker/stairhop"));
    // Capturing may start after construction because the warning comes from the first call for the
    // path. The second call returns the same path and adds no line.
    LogCapture log;
    EXPECT_EQ(blocked.Path(), temp.File("blocker/stairhop"));
    EXPECT_EQ(blocked.Path(), temp.File("blocker/stairhop"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("data: warning: cannot create the data folder"));
}

}  // namespace
}  // namespace engine
