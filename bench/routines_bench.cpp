// Ending objects that run frame routines: a root with N children, each with a component that
// runs one routine, destroyed at once (as a scene unload destroys its objects). Each component
// stops only its own routines, so the cost grows with N, not with N times the routines running.
//
//   build/routines_bench --benchmark_filter=DestroyOwners
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

class Waiter : public engine::ComponentT<Waiter> {
public:
    static engine::Routine Waiting() {
        while (true) {
            co_await engine::NextFrame();
        }
    }
};

void BM_DestroyOwnersWithRoutines(benchmark::State& state) {
    const int owners = static_cast<int>(state.range(0));
    engine::World world;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject& root = world.CreateObject("root");
        for (int i = 0; i < owners; ++i) {
            engine::GameObject& child = world.CreateObject("child", &root.transform());
            Waiter& waiter = child.AddComponent<Waiter>();
            waiter.StartRoutine(Waiter::Waiting());
        }
        state.ResumeTiming();
        world.DestroyImmediate(root);
        state.PauseTiming();
        world.Step(1.0f / 60.0f);  // frees the destroyed objects' memory
        state.ResumeTiming();
    }
    state.SetComplexityN(owners);
}
BENCHMARK(BM_DestroyOwnersWithRoutines)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
