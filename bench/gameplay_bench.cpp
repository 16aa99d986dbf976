// Simulation cost of one frame of an autostarted gameplay scene, and its heap allocations per
// frame once the pools have grown.
//
// The character runs unsteered, so now and then a run ends and the scene is loaded again; the
// frames of a reload (the one that asks for it and the one that performs it) are left out of
// the allocation count, which is about steady play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/PrefsStore.h"
#include "game/GameManager.h"
#include "scenes/Scenes.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

namespace {

// Out of line, so the compiler never pairs an inlined malloc with a delete expression.
[[gnu::noinline]] void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void Release(void* block) noexcept {
    std::free(block);
}

}  // namespace

// Every allocation of the program passes through here and is counted.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 900;

class BenchData {
public:
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stairhop-bench-XXXXXX");
        if (mkdtemp(pattern.data())) {
            folder = pattern;
        }
        engine::PrefsStore::Open(folder);
    }
    ~BenchData() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder;
};

void BM_GameplayFrame(benchmark::State& state) {
    BenchData data;
    engine::Random::InitState(12345);
    game::RegisterGameScenes();
    engine::SceneManager::SetDataFolder(STAIRHOP_SOURCE_DATA_DIR "/scenes");
    game::SetAutostart(true);
    engine::World world;
    engine::HeadlessHooks hooks;
    world.SetHooks(&hooks);
    std::string error;
    if (!world.Scenes().LoadNow("Gameplay", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        world.Step(FRAME);
    }

    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    for (auto _ : state) {
        bool reloading = world.Scenes().LoadPending();
        const game::GameManager* before = game::GameManager::Instance.Get();
        long long allocatedBefore = allocations.load(std::memory_order_relaxed);
        world.Step(FRAME);
        long long allocated = allocations.load(std::memory_order_relaxed) - allocatedBefore;
        if (!reloading && !world.Scenes().LoadPending() &&
            game::GameManager::Instance.Get() == before) {
            ++steadyFrames;
            steadyAllocations += allocated;
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / steadyFrames : 0.0);
    state.counters["steady_frames"] = benchmark::Counter(static_cast<double>(steadyFrames));
    world.SetHooks(nullptr);
    game::SetAutostart(false);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
