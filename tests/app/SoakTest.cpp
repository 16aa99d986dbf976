// A long autopilot run with scene reloads: the live objects, the pools and the resident memory
// level off instead of growing. CI runs 50,000 frames; scripts/soak runs a million or more
// (STAIRHOP_SOAK_FRAMES) under the sanitizers.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autopilot.h"
#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

constexpr long DEFAULT_FRAMES = 50000;
constexpr long SAMPLE_EVERY = 500;
// A reload now and then besides those that deaths bring.
constexpr long RELOAD_EVERY = 7000;
// Resident memory may still settle a little after the first half (allocator caches, sanitizer
// quarantine), but not grow with the run.
constexpr long RESIDENT_SLACK_KB = 64 * 1024;

long Frames() {
    const char* asked = std::getenv("STAIRHOP_SOAK_FRAMES");
    long frames = asked ? std::strtol(asked, nullptr, 10) : 0;
    return frames > 0 ? frames : DEFAULT_FRAMES;
}

long ResidentKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PoolElements(const engine::World& world) {
    nlohmann::json report;
    world.Report(report);
    long total = 0;
    if (report.contains("pools")) {
        for (const auto& [name, size] : report["pools"].items()) {
            total += size.is_number() ? size.get<long>() : 0;
        }
    }
    return total;
}

struct Peaks {
    long objects = 0;
    long pools = 0;
    long residentKb = 0;
    void Note(long o, long p, long r) {
        objects = std::max(objects, o);
        pools = std::max(pools, p);
        residentKb = std::max(residentKb, r);
    }
};

TEST(Soak, ALongAutopilotRunWithReloadsStaysFlat) {
    testing_support::TestWorld world(21);
    game::RegisterGameScenes(world->Scenes());
    engine::HeadlessHooks hooks;
    world->SetHooks(&hooks);
    world->Service<engine::Input>().SetFeeder(
        [&w = world.World(), pilot = app::Autopilot()](engine::Input& input) mutable {
            pilot.Feed(w, input);
        });
    std::string error;
    ASSERT_TRUE(world->Scenes().LoadNow("Gameplay", error)) << error;

    const long frames = Frames();
    Peaks firstHalf;
    Peaks secondHalf;
    for (long frame = 1; frame <= frames; ++frame) {
        world.Step();
        ASSERT_FALSE(world->Scenes().LoadFailed()) << world->Scenes().LastError();
        if (frame % RELOAD_EVERY == 0) {
            world->Scenes().LoadScene("Gameplay");
        }
        // The first tenth warms up: pools grow to what the score opens up.
        if (frame % SAMPLE_EVERY == 0 && frame > frames / 10) {
            Peaks& half = frame <= frames / 2 ? firstHalf : secondHalf;
            half.Note(static_cast<long>(world->ObjectCount()), PoolElements(*world), ResidentKb());
        }
    }
    world->SetHooks(nullptr);
    std::printf(
        "soak: %ld frames; peaks first/second half: objects %ld/%ld, pool elements "
        "%ld/%ld, resident %ld/%ld KB\n",
        frames, firstHalf.objects, secondHalf.objects, firstHalf.pools, secondHalf.pools,
        firstHalf.residentKb, secondHalf.residentKb);
    // A rare run may set a new peak by a few elements; a leak grows far beyond that.
    EXPECT_LE(secondHalf.objects, firstHalf.objects + firstHalf.objects / 10);
    EXPECT_LE(secondHalf.pools, firstHalf.pools + firstHalf.pools / 10);
    EXPECT_LE(secondHalf.residentKb, firstHalf.residentKb + RESIDENT_SLACK_KB);
}

}  // namespace
