#pragma once
// A World for tests, with the services every test of the game needs set up here, in one place: a
// temporary data folder with a fresh preference store, a seeded random source; and a fixed
// frame step of 1/60 s. Removes its folder when it goes. A test that needs other services
// installs them on its World.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

namespace testing_support {

constexpr float FRAME = 1.0f / 60.0f;

class TestWorld {
public:
    explicit TestWorld(uint32_t seed = 1) : TestWorld(nullptr, seed) {}
    // On a folder of the test's own, which outlives the World: what a next start would read.
    explicit TestWorld(const TempFolder& dataFolder, uint32_t seed = 1)
        : TestWorld(&dataFolder, seed) {}

    engine::World& operator*() { return world; }
    engine::World* operator->() { return &world; }
    engine::World& World() { return world; }
    [[nodiscard]] const std::string& DataFolder() const { return folder.Path(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(FRAME);
        }
    }

private:
    TestWorld(const TempFolder* given, uint32_t seed) : folder(given ? *given : own.emplace()) {
        world.Install<engine::DataFolder>(std::make_unique<engine::DataFolder>(folder.Path()));
        world.Install<engine::PrefsStore>(engine::PrefsStore::Open(folder.Path()));
        world.Install<engine::Random>(std::make_unique<engine::Random>(seed));
    }

    std::optional<TempFolder> own;  // made only when no folder is given
    const TempFolder& folder;
    engine::World world;
};

// The store of the World under test (the one World::Current() reaches), for checks from outside
// its components.
inline engine::PrefsStore& CurrentPrefs() {
    return engine::World::Current().Service<engine::PrefsStore>();
}

}  // namespace testing_support
