// Started where there is no display, stairhop plays a short demo offscreen and leaves its
// pictures in the data folder instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TempFolder;

// Clears a variable for the life of the test and puts it back after.
class ClearedVariable {
public:
    explicit ClearedVariable(const char* name) : name(name) {
        if (const char* value = std::getenv(name)) {
            saved = value;
        }
        unsetenv(name);
    }
    ~ClearedVariable() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ClearedVariable(const ClearedVariable&) = delete;
    ClearedVariable& operator=(const ClearedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(Demo, WithoutADisplayTheAutopilotPlaysAndLeavesItsPicturesInTheDataFolder) {
    TempFolder folder;
    ClearedVariable display("DISPLAY");
    ClearedVariable wayland("WAYLAND_DISPLAY");
    ClearedVariable driver("SDL_VIDEODRIVER");
    const std::vector<std::string> args = {"stairhop", "--frames",   "60",
                                           "--window", "180x320",    "--seed",
                                           "2",        "--data-dir", folder.Path()};
    ASSERT_EQ(app::RunApp(args), 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(engine::FileExists(folder.Path() + "/demo-" + std::to_string(i) + ".png")) << i;
    }
    std::optional<std::string> sheet = engine::ReadFile(folder.Path() + "/demo-sheet.png");
    ASSERT_TRUE(sheet);
    engine::Texture picture;
    ASSERT_TRUE(engine::DecodePng(*sheet, picture));
    // Three frames a row, each a quarter of the window's size, with gaps between.
    EXPECT_GT(picture.width, 3 * 180 / 4);
    EXPECT_GT(picture.height, 2 * 320 / 4);
}

}  // namespace
