// Cost of one save of the preference store: encode, write a temporary file, flush it to disk,
// rename it into place and flush the folder. A running game saves at most once per
// PrefsStore::SAVE_INTERVAL, so this is the price paid every few seconds of play (and at the end
// of each run), not every frame.
//
// BM_PrefsSave saves a store of the game's usual size (a dozen keys); BM_PrefsSaveLarge one
// with a few hundred keys, to show how the cost grows with the content. BM_PrefsFlushIfDue is
// what a frame pays on average when a value changes every frame: one save per interval spread
// over the frames in between ("saves" counts them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/PrefsStore.h"

namespace {

std::string BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stairhop-bench-XXXXXX");
    return mkdtemp(pattern.data());
}

void Fill(engine::PrefsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        store.SetInt("key" + std::to_string(i), i);
    }
}

void SaveWithKeys(benchmark::State& state, int keys) {
    const std::string folder = BenchFolder();
    const auto storeOpened = engine::PrefsStore::Open(folder);
    engine::PrefsStore& store = *storeOpened;
    Fill(store, keys);
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("VELMORO_COINS", ++coins);
        if (!store.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_PrefsSave(benchmark::State& state) {
    SaveWithKeys(state, 12);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

void BM_PrefsSaveLarge(benchmark::State& state) {
    SaveWithKeys(state, 400);
}
BENCHMARK(BM_PrefsSaveLarge)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlushIfDue(benchmark::State& state) {
    const std::string folder = BenchFolder();
    const auto storeOpened = engine::PrefsStore::Open(folder);
    engine::PrefsStore& store = *storeOpened;
    Fill(store, 12);
    store.FlushIfDue(0.0);
    double now = 0.0;
    for (auto _ : state) {
        // A change every frame, saved only when the interval is up.
        store.SetInt("VELMORO_COINS", static_cast<int>(now * 60.0));
        now += 1.0 / 60.0;
        benchmark::DoNotOptimize(store.FlushIfDue(now));
    }
    state.counters["saves"] = now / engine::PrefsStore::SAVE_INTERVAL;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFlushIfDue);

}  // namespace

BENCHMARK_MAIN();
