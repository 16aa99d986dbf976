// Frame cost of the GL renderer on SDL's offscreen driver (Mesa's llvmpipe here, so the
// figure is CPU rendering), at 720x1280: forty stairs, each carrying two pickups, over the
// water, with the sky, one light and the camera behind the character; the same read back as a
// screenshot does; and the Gallery scene (every piece of art, labels and bursts), stepped and
// drawn.
//
// Reports frames per second ("fps") and the items drawn per frame ("drawn").
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/GlRenderBackend.h"
#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "scenes/GalleryScene.h"
#include "scenes/art/PickupArt.h"
#include "scenes/art/StairLooks.h"
#include "scenes/art/WaterArt.h"

namespace {

constexpr int STAIR_COUNT = 40;
constexpr glm::ivec2 SCREEN{720, 1280};

void AddPiece(engine::World& world, const game::art::ArtPiece& piece, glm::vec3 position) {
    engine::GameObject& object = world.CreateObject(piece.name);
    object.transform().SetPosition(position);
    object.AddComponent<engine::MeshRenderer>(piece.mesh, piece.material);
}

void BuildStairs(engine::World& world) {
    engine::GameObject& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0, 6, -8});
    eye.transform().SetEulerAngles({12, 0, 0});
    eye.AddComponent<engine::Camera>();
    engine::GameObject& sun = world.CreateObject("Directional Light");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::Light>();

    engine::GameObject& water = world.CreateObject("Water");
    water.transform().SetPosition({0, -3, 40});
    water.AddComponent<engine::MeshRenderer>(game::art::BuildWaterGrid(24, 48, {120, 240}),
                                             game::art::WaterMaterial());

    const auto& stair = game::art::StairLooks().front();
    const auto& coin = game::art::Pickup(game::ItemType::Coin);
    const auto& gem = game::art::Pickup(game::ItemType::Bonus_Score);
    for (int i = 0; i < STAIR_COUNT; ++i) {
        const glm::vec3 at{0.0f, 0.6f * i, 2.4f * i};
        AddPiece(world, stair, at);
        AddPiece(world, coin, at + game::art::StairSlotPosition(game::StairPosition::MIDDLE_LEFT));
        AddPiece(world, gem, at + game::art::StairSlotPosition(game::StairPosition::CORNER_RIGHT));
    }
}

// A window and renderer on the offscreen driver, or nothing when there is no GL.
struct Offscreen {
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::GlRenderBackend> backend;

    explicit Offscreen(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        window = engine::GlWindow::Open({.width = SCREEN.x, .height = SCREEN.y}, error);
        if (window) {
            backend = engine::GlRenderBackend::Create(*window, error);
        }
        if (!backend) {
            state.SkipWithError(("no GL on the offscreen driver: " + error).c_str());
        }
    }
    ~Offscreen() { backend.reset(); }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
};

// The frame is counted once it is drawn, not once it is queued.
void Finish(engine::GlRenderBackend& backend) {
    backend.Present();
    glFinish();
}

void Report(benchmark::State& state, engine::World& world) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] =
        static_cast<double>(world.Service<engine::RenderWorld>().LastDrawCount());
}

void RenderStairs(benchmark::State& state, bool readBack) {
    Offscreen gl(state);
    if (!gl.backend) {
        return;
    }
    engine::World world;
    BuildStairs(world);
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        engine::RenderWorld::RenderFrame(world, *gl.backend);
        if (readBack) {
            gl.backend->ReadPixels(pixels, width, height);
        }
        Finish(*gl.backend);
    }
    Report(state, world);
}

void BM_RenderStairsWithPickups(benchmark::State& state) {
    RenderStairs(state, false);
}
void BM_RenderStairsWithPickupsAndReadBack(benchmark::State& state) {
    RenderStairs(state, true);
}

void BM_StepAndRenderGallery(benchmark::State& state) {
    Offscreen gl(state);
    if (!gl.backend) {
        return;
    }
    engine::World world;
    game::RegisterGalleryScene(world.Scenes());
    std::string error;
    if (!world.Scenes().LoadNow("Gallery", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        engine::RenderWorld::RenderFrame(world, *gl.backend);
        Finish(*gl.backend);
    }
    Report(state, world);
}

BENCHMARK(BM_RenderStairsWithPickups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderStairsWithPickupsAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepAndRenderGallery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
