// Simulation cost of one frame of an autostarted gameplay scene, and its heap allocations (count
// and bytes) per frame in steady play.
//
// BM_GameplayFrame runs the scene as shipped. The character runs unsteered, so its runs are
// short: a run ends every few hundred frames and the scene is loaded again, with fresh pools.
// The time per frame includes everything; the allocation counters leave out the frames of a
// reload (the one that performs it and the new scene's first frame, which lays the path) and
// the frames in which a pool grew, and report how many frames were left out. What remains is
// each fresh stair's scratch list for recycling growing to its largest load at its first
// recyclings: a few allocations per stair and scene, part of the new scene's warm-up.
//
// BM_AutopilotFrame is the scene played by the autopilot, with the path as shipped (16 stairs)
// and with 150 and 1500 stairs.
//
// Frames are drawn as a --headless run draws them: begun and ended with their setup, without
// the draw lists and widget triangles that only a picture would need.
//
// BM_GameplaySteadyFrame is one long run: no obstacles on the path and no swinging stairs, so
// the unsteered character keeps hopping (the mystery boxes still bring obstacles now and then).
// After a warm-up long enough for the score to open up the whole item table and for every pool
// to reach what is ever in use at once, steady play allocates nothing: frames in which a pool
// still grows are counted apart ("growth_frames"), their allocations are in "growth_allocs".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/Autopilot.h"
#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "game/GameManager.h"
#include "scenes/Scenes.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class BenchData {
public:
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stairhop-bench-XXXXXX");
        if (mkdtemp(pattern.data())) {
            folder = pattern;
        }
    }
    ~BenchData() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchData(const BenchData&) = delete;
    BenchData& operator=(const BenchData&) = delete;

    [[nodiscard]] const std::string& Folder() const { return folder; }

private:
    std::string folder;
};

// Allocations of the measured frames, sorted into steady play, pool growth and reloads.
struct FrameAllocations {
    long long steadyFrames = 0;
    long long steadyCount = 0;
    long long steadyBytes = 0;
    long long growthFrames = 0;
    long long growthCount = 0;
    long long reloadFrames = 0;
    long long saveFrames = 0;
    bool firstOfScene = false;

    void Step(engine::World& world) {
        const game::GameManager* before = game::GameManager::Instance.Get();
        const std::size_t poolsBefore = before ? before->PoolElements() : 0;
        const engine::PrefsStore& store = world.Service<engine::PrefsStore>();
        const uint64_t savesBefore = store.SavesWritten();
        const long long countBefore = testing_support::allocations.load(std::memory_order_relaxed);
        const long long bytesBefore =
            testing_support::allocatedBytes.load(std::memory_order_relaxed);
        world.Step(FRAME);
        const long long count =
            testing_support::allocations.load(std::memory_order_relaxed) - countBefore;
        const long long bytes =
            testing_support::allocatedBytes.load(std::memory_order_relaxed) - bytesBefore;
        const game::GameManager* after = game::GameManager::Instance.Get();
        const bool reloaded = after != before;
        if (reloaded || firstOfScene) {
            ++reloadFrames;
        } else if (store.SavesWritten() != savesBefore) {
            // The progress saved every few seconds: written (and allocated) at the frame's end.
            ++saveFrames;
        } else if (after->PoolElements() != poolsBefore) {
            ++growthFrames;
            growthCount += count;
        } else {
            ++steadyFrames;
            steadyCount += count;
            steadyBytes += bytes;
        }
        firstOfScene = reloaded;
    }

    void Report(benchmark::State& state) const {
        const double frames = steadyFrames > 0 ? static_cast<double>(steadyFrames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(steadyCount) / frames;
        state.counters["bytes_per_frame"] = static_cast<double>(steadyBytes) / frames;
        state.counters["steady_frames"] = static_cast<double>(steadyFrames);
        state.counters["growth_frames"] = static_cast<double>(growthFrames);
        state.counters["growth_allocs"] = static_cast<double>(growthCount);
        state.counters["reload_frames"] = static_cast<double>(reloadFrames);
        state.counters["save_frames"] = static_cast<double>(saveFrames);
    }
};

// The autostarted gameplay scene on the headless backend; tune() adjusts the loaded
// GameManager before the first frame.
template <class Tune>
void RunGameplay(benchmark::State& state, int warmUpFrames, Tune tune, bool autopilot = false) {
    BenchData data;
    engine::World world;
    game::RegisterGameScenes(world.Scenes());
    world.Scenes().SetDataFolder(STAIRHOP_SOURCE_DATA_DIR "/scenes");
    world.Service<game::Autostart>().on = true;
    world.Install<engine::DataFolder>(std::make_unique<engine::DataFolder>(data.Folder()));
    world.Install<engine::PrefsStore>(engine::PrefsStore::Open(data.Folder()));
    world.Install<engine::Random>(std::make_unique<engine::Random>(12345));
    engine::HeadlessHooks hooks(engine::RenderWorld::DEFAULT_SCREEN_SIZE,
                                engine::HeadlessDrawing::SetupOnly);
    world.SetHooks(&hooks);
    if (autopilot) {
        world.Service<engine::Input>().SetFeeder(
            [&world, pilot = app::Autopilot()](engine::Input& input) mutable {
                pilot.Feed(world, input);
            });
    }
    std::string error;
    if (!world.Scenes().LoadNow("Gameplay", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Each load of the scene brings a GameManager with the scene's values: tuned again before
    // its first frame.
    const game::GameManager* tuned = nullptr;
    auto retune = [&]() {
        if (game::GameManager* manager = game::GameManager::Instance.Get(); manager != tuned) {
            tune(*manager);
            tuned = manager;
        }
    };
    retune();
    for (int i = 0; i < warmUpFrames; ++i) {
        world.Step(FRAME);
        retune();
    }
    FrameAllocations measured;
    for (auto _ : state) {
        measured.Step(world);
        retune();
    }
    measured.Report(state);
    world.SetHooks(nullptr);
}

void BM_GameplayFrame(benchmark::State& state) {
    RunGameplay(state, 900, [](game::GameManager&) {});
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_GameplaySteadyFrame(benchmark::State& state) {
    // About 800 hops: past the score at which the last item kind joins the table, and past
    // the mystery boxes' first obstacle events.
    RunGameplay(state, 30000, [](game::GameManager& manager) {
        manager.minObstacleNumber = 0;
        manager.maxObstacleNumber = 0;
        manager.movingStairData.clear();
    });
}
BENCHMARK(BM_GameplaySteadyFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The scene played by the autopilot, with a path of state.range(0) stairs (16 as shipped):
// what a frame costs in real play, and how that grows with the number of live stairs.
void BM_AutopilotFrame(benchmark::State& state) {
    const int pathLength = static_cast<int>(state.range(0));
    RunGameplay(
        state, 3000,
        [pathLength](game::GameManager& manager) {
            manager.firstNormalStairs = pathLength - 1 - manager.firstEmptyStairs;
        },
        true);
    state.counters["stairs"] = pathLength;
}
BENCHMARK(BM_AutopilotFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000)
    ->Arg(16)
    ->Arg(150)
    ->Arg(1500);

}  // namespace

BENCHMARK_MAIN();
