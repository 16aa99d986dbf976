/*
 * Runs the game for a set number of frames on SDL's offscreen video driver, saves a few evenly
 * spaced frames as PNG files and then combines them into one contact sheet. RunDemo drives it all:
 * its after-frame callback requests the captures and notes their paths, and the code after the run
 * works from that list. The order matters, because the captures have to be flushed before the
 * files are looked for, and the files have to exist before WriteContactSheet reads them back. A
 * failure at a later step ends the demo with a nonzero status.
 */
#include "app/Demo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/RunWindowed.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/render/PngTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "game/player/PlayerController.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"

namespace app {
namespace {

// Each picture of the contact sheet is the frame shrunk by this factor, with a gap between.
constexpr int SHEET_SHRINK = 4;
// An upper limit: fewer frames than this make a narrower sheet, while six frames fill two rows.
constexpr int SHEET_COLUMNS = 3;
// In pixels of the finished sheet; the gap also runs around the outer edge.
constexpr int SHEET_GAP = 6;
// One gray level for red, green and blue; alpha is set apart from it.
constexpr uint8_t SHEET_BACKGROUND = 24;
// The progress line is redrawn this often on a terminal.
constexpr int PROGRESS_EVERY_FRAMES = 15;

// Gives a bare file name, since the capture request and the path list need it with and without the
// folder. The caller counts from 1.
std::string PictureName(int index) {
    return "demo-" + std::to_string(index) + ".png";
}

// The managers and the player are looked up afresh on each call, and one that is null shows as 0.
std::string ProgressLine(engine::World& world) {
    const auto* score = VelmoroGames::ScoreManager::Instance.Get();
    const auto* coins = VelmoroGames::CoinManager::Instance.Get();
    const auto* player = game::PlayerController::Instance.Get();
    char line[128];
    std::snprintf(line, sizeof line, "demo %5.1f s   score %4d   best %4d   coins %4d   lives %d",
                  world.Clock().gameTime, score ? score->Score() : 0,
                  score ? score->BestScore() : 0, coins ? coins->Coins() : 0,
                  player ? player->PlayerLifes() : 0);
    return line;
}

// Box-filtered copy of `picture` at 1/SHEET_SHRINK of its size, pasted at (left, top).
void Paste(const engine::Texture& picture, engine::Texture& sheet, int left, int top) {
    // Whole blocks only: a width of 723 gives 180 columns, and the last 3 source pixels are left
    // out. The sheet must have room for the result at (left, top), which WriteContactSheet ensures
    // by sizing it from the same division.
    const int w = picture.width / SHEET_SHRINK;
    const int h = picture.height / SHEET_SHRINK;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < SHEET_SHRINK; ++dy) {
                    for (int dx = 0; dx < SHEET_SHRINK; ++dx) {
                        // Pixels are stored row by row with 4 bytes each. With x = 1, y = 0, dx =
                        // 2, dy = 0 and c = 1 this is (0 + 6) * 4 + 1 = 25. Widening to size_t
                        // comes before the multiplication, so the product is not computed in int.
                        const size_t at = (size_t(y * SHEET_SHRINK + dy) * picture.width +
                                           size_t(x * SHEET_SHRINK + dx)) *
                                              4 +
                                          c;
                        sum += picture.pixels[at];
                    }
                }
                const size_t to = (size_t(top + y) * sheet.width + size_t(left + x)) * 4 + c;
                // The mean of 16 bytes, rounded down; the sum is at most 16 * 255 = 4080, so the
                // result fits a byte.
                sheet.pixels[to] = static_cast<uint8_t>(sum / (SHEET_SHRINK * SHEET_SHRINK));
            }
        }
    }
}

// The demo's frames side by side in one picture; false with the reason when it cannot be made.
bool WriteContactSheet(const std::vector<std::string>& pictures, const std::string& path,
                       std::string& error) {
    std::vector<engine::Texture> frames;
    for (const std::string& picture : pictures) {
        std::optional<std::string> bytes = engine::ReadFile(picture, &error);
        engine::Texture texture;
        if (!bytes || !engine::DecodePng(*bytes, texture, &error)) {
            // Puts the picture's path before the reason, which the read or the decoding has just
            // stored in the same string.
            error = picture + ": " + error;
            return false;
        }
        frames.push_back(std::move(texture));
    }
    if (frames.empty()) {
        error = "no frames";
        return false;
    }
    // The first frame sets the cell size for the whole sheet; the others are held to it below.
    const int cellW = frames.front().width / SHEET_SHRINK;
    const int cellH = frames.front().height / SHEET_SHRINK;
    const int columns = std::min<int>(SHEET_COLUMNS, static_cast<int>(frames.size()));
    // Rounds up so that a partly filled last row is counted: 4 frames in 3 columns give (4 + 2) /
    // 3 = 2 rows. The empty check above keeps columns from being 0 here.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    // There is one gap more than there are cells in each direction: 3 columns of 180 pixels are 3
    // * 180 + 4 * 6 = 564 wide.
    engine::Texture sheet(columns * cellW + (columns + 1) * SHEET_GAP,
                          rows * cellH + (rows + 1) * SHEET_GAP);
    for (size_t i = 0; i < sheet.pixels.size(); ++i) {
        // Every fourth byte is alpha and must be 255, or the gaps would be transparent.
        sheet.pixels[i] = i % 4 == 3 ? 255 : SHEET_BACKGROUND;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        // Compares the shrunken sizes, as those are what Paste writes; a difference lost in the
        // division does no harm.
        if (frames[i].width / SHEET_SHRINK != cellW || frames[i].height / SHEET_SHRINK != cellH) {
            error = pictures[i] + ": not the size of the first frame";
            return false;
        }
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Paste(frames[i], sheet, SHEET_GAP + column * (cellW + SHEET_GAP),
              SHEET_GAP + row * (cellH + SHEET_GAP));
    }
    engine::WriteResult written = engine::WritePng(path, sheet.pixels, sheet.width, sheet.height);
    error = written.error;
    return written.ok;
}

}  // namespace

int RunDemo(engine::World& world, const AppOptions& options, RunSummary& summary) {
    const std::string folder = world.Service<engine::DataFolder>().Path();
    // Zero or a negative count means that no length was chosen.
    const int frames = options.frames > 0 ? options.frames : DEMO_FRAMES;
    std::printf(
        "stairhop: no display found, so the autopilot plays a %d-second demo offscreen; "
        "its pictures go to %s\n",
        (frames + 30) / 60, folder.c_str());
    std::fflush(stdout);
    // SDL reads this variable when its video part starts, so it is set before RunWindowed; the 1
    // replaces a value already there.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Redrawing with a carriage return only works on a terminal; elsewhere just the final line is
    // printed.
    const bool terminal = isatty(STDOUT_FILENO) != 0;

    std::vector<std::string> pictures;
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.frames = frames;
    window.scene = options.scene;
    // With 1200 frames the interval is 1200 / 6 = 200. Fewer than 6 frames would make it 0, hence
    // the minimum of 1. The cap on the count matters too: 11 frames give an interval of 1 and
    // would otherwise ask for more than 6 pictures. The locals captured by reference outlive the
    // callback's use, since RunWindowed is called from this same function.
    window.afterFrame = [&](engine::World& w, int frame) {
        // A capture asked for now is of the next frame.
        if ((frame + 1) % std::max(1, frames / DEMO_PICTURES) == 0 &&
            pictures.size() < DEMO_PICTURES) {
            // The capture puts a bare name in the data folder itself; joining the folder here too
            // would name it twice when the folder is given as a relative path.
            const std::string name = PictureName(static_cast<int>(pictures.size()) + 1);
            pictures.push_back(engine::PathJoin(folder, name));
            w.Service<engine::ScreenCapture>().Request(name);
        }
        if (terminal && frame % PROGRESS_EVERY_FRAMES == 0) {
            std::printf("\r  %s ", ProgressLine(w).c_str());
            std::fflush(stdout);
        }
    };
    int status = engine::RunWindowed(world, window);
    // Must come before the existence check and the contact sheet, which both go to the files on
    // disk.
    world.Service<engine::ScreenCapture>().Flush();
    // Filled in before any early return, so the caller has the figures of a failed run as well.
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    std::printf(terminal ? "\r  %s\n" : "  %s\n", ProgressLine(world).c_str());
    if (status != 0) {
        return status;
    }
    for (const std::string& picture : pictures) {
        if (!engine::FileExists(picture)) {
            engine::LogError("demo", "the frame " + picture + " was not written");
            return 1;
        }
    }
    const std::string sheet = engine::PathJoin(folder, "demo-sheet.png");
    std::string error;
    if (!WriteContactSheet(pictures, sheet, error)) {
        engine::LogError("demo", "could not write the contact sheet " + sheet + ": " + error);
        return 1;
    }
    std::printf("stairhop: demo frames:");
    for (const std::string& picture : pictures) {
        std::printf(" %s", picture.c_str());
    }
    std::printf("\nstairhop: all of them side by side: %s\n", sheet.c_str());
    return 0;
}

}  // namespace app
