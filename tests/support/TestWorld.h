#pragma once
// A World for tests: a fresh preference store in a temporary folder, a seeded random source and
// a fixed frame step of 1/60 s. Removes its folder when it goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

namespace testing_support {

constexpr float FRAME = 1.0f / 60.0f;

class TestWorld {
public:
    explicit TestWorld(uint32_t seed = 1) {
        engine::PrefsStore::Open(folder.Path());
        engine::Random::InitState(seed);
    }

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
    TempFolder folder;
    engine::World world;
};

}  // namespace testing_support
