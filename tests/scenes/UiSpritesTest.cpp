// The screens' sprites: filled block by block they are the same, pixel for pixel, as when every
// pixel is evaluated, at the sizes the screens use and at odd ones; made on several threads at
// once they are made once; what is prepared at start-up is all the screens use; and every
// screen's pictures come from this one shared set.
#include "scenes/art/UiSprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/Image.h"
#include "scenes/GameplayScreens.h"
#include "support/CharacterScreenFixture.h"
#include "support/GameplaySceneFixture.h"

namespace {

using game::art::SpriteFill;
using game::art::SpritePtr;

// Sprites come from factory functions over one shared set, so the tests compare pointers to see
// whether a sprite was reused and bytes to see whether two fills agree. A table of named factories
// feeds the pixel tests; the others count the set with SpritesKnown after making sprites directly,
// from threads or through a whole screen. Fill mode and set are shared by all tests, and the exact
// counts hold only because SetSpriteFill empties the set first, even when the mode stays the same.
struct Case {
    std::string name;
    std::function<SpritePtr()> make;
};

// Holds factories, not finished sprites, so that each is made under the fill mode in force when it
// is called. The odd sizes, such as 37x101 and 33x47, leave a partial block at the edges for any
// even block size. In "rect thin" the radius 4.5 is half the height of 9, so its ends are full
// half circles.
std::vector<Case> Cases() {
    using namespace game::art;
    return {
        {"rect 620x60", [] { return RoundedRectSprite(620, 60, 30.0f); }},
        {"rect 560x600", [] { return RoundedRectSprite(560, 600, 44.0f); }},
        {"rect outline", [] { return RoundedRectSprite(304, 528, 22.0f, 12.0f); }},
        {"rect thin", [] { return RoundedRectSprite(76, 9, 4.5f); }},
        {"rect odd", [] { return RoundedRectSprite(37, 101, 3.0f, 2.5f); }},
        {"button", [] { return ButtonSprite(380, 120, 60.0f, 8.0f); }},
        {"button odd", [] { return ButtonSprite(33, 47, 9.0f, 3.0f); }},
        {"circle lip", [] { return CircleSprite(230, 8.0f); }},
        {"circle", [] { return CircleSprite(14); }},
        {"ring", [] { return RingSprite(300, 22.0f); }},
        {"heart", [] { return HeartSprite(64); }},
        {"play", [] { return PlaySprite(120); }},
        {"gear", [] { return GearSprite(70); }},
        {"speaker on", [] { return SpeakerSprite(70, true); }},
        {"speaker off", [] { return SpeakerSprite(70, false); }},
        {"speaker large", [] { return SpeakerSprite(300, true); }},
        {"share", [] { return ShareSprite(70); }},
        {"person", [] { return PersonSprite(70); }},
        {"magnet", [] { return MagnetSprite(52); }},
        {"sunburst", [] { return SunburstSprite(760, 18); }},
        {"sunburst few rays", [] { return SunburstSprite(201, 5); }},
        {"video", [] { return VideoSprite(120); }},
        {"restart", [] { return RestartSprite(80); }},
    };
}

class UiSprites : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops in EveryPixel mode does not hand that
    // mode to the next.
    void TearDown() override { game::art::SetSpriteFill(SpriteFill::Blocks); }
};

TEST_F(UiSprites, BlockFillGivesThePixelsOfEvaluatingEveryPixel) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The mode has to be set before make(), which draws the sprite at once.
        game::art::SetSpriteFill(SpriteFill::EveryPixel);
        const SpritePtr each = c.make();
        game::art::SetSpriteFill(SpriteFill::Blocks);
        const SpritePtr blocks = c.make();
        // If the second call returned the first sprite, the loop below would compare a picture
        // with itself and pass.
        ASSERT_NE(each, blocks) << "changing the fill forgets the sprites made";
        // One index walks both buffers, so the sizes have to agree before the loop starts.
        ASSERT_EQ(each->width, blocks->width);
        ASSERT_EQ(each->height, blocks->height);
        // Counts bytes, not pixels: one pixel wrong in three channels adds 3. A single total also
        // avoids a failure line for each byte.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < each->pixels.size(); ++i) {
            differing += each->pixels[i] != blocks->pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "bytes of " << each->pixels.size();
    }
}

TEST_F(UiSprites, AShapeHasAnInsideAnOutsideAndASoftEdge) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const SpritePtr sprite = c.make();
        int opaque = 0;
        int clear = 0;
        int soft = 0;
        // Pixels are four bytes with alpha last, so alpha sits at 3, 7, 11 and so on.
        for (std::size_t i = 3; i < sprite->pixels.size(); i += 4) {
            const uint8_t a = sprite->pixels[i];
            opaque += a == 255 ? 1 : 0;
            clear += a == 0 ? 1 : 0;
            // Alpha from 1 to 254 is a partly covered edge pixel; a shape without any would have
            // jagged edges.
            soft += a != 0 && a != 255 ? 1 : 0;
        }
        EXPECT_GT(opaque, 0);
        EXPECT_GT(clear, 0);
        EXPECT_GT(soft, 0);
    }
}

TEST_F(UiSprites, TheSameSpriteIsMadeOnce) {
    // Both handles are alive during the comparison, so equal pointers cannot come from a freed
    // address being used again.
    EXPECT_EQ(game::art::SunburstSprite(760, 18), game::art::SunburstSprite(760, 18));
    EXPECT_NE(game::art::SunburstSprite(760, 18), game::art::SunburstSprite(760, 17));
    // A whole-number radius asks for the same rectangle as the same radius written as a float.
    EXPECT_EQ(game::art::RoundedRectSprite(250, 90, 45),
              game::art::RoundedRectSprite(250, 90, 45.0f));
}

TEST_F(UiSprites, TheCharacterScreensPicturesAreTheSharedOnes) {
    // Empties the set before the screen starts, as the count below has to cover this screen alone.
    game::art::SetSpriteFill(SpriteFill::Blocks);
    testing_support::CharacterScreen screen;
    screen.Start();
    // A set of addresses, so a picture shown by several images counts once.
    std::set<const engine::Texture*> shown;
    screen.world.World().ForEachObject([&shown](engine::GameObject& object) {
        if (const auto* image = object.GetComponent<engine::Image>(); image && image->sprite) {
            shown.insert(image->sprite.get());
        }
    });
    // With no pictures at all, the comparison below could pass as 0 == 0.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.size(), game::art::SpritesKnown())
        << "a picture of the character screen was drawn outside the shared sprites";
}

TEST_F(UiSprites, ThreadsAskingForTheSameSpriteAtOnceGetTheOneMade) {
    game::art::SetSpriteFill(SpriteFill::Blocks);
    // Each thread writes its own slot, and the array does not move while the threads run.
    SpritePtr got[4];
    std::vector<std::thread> threads;
    for (SpritePtr& slot : got) {
        threads.emplace_back([&slot] { slot = game::art::SunburstSprite(300, 12); });
    }
    for (std::thread& thread : threads) {
        // The slots may be read only after the joins, which order the threads' writes before the
        // reads below.
        thread.join();
    }
    for (const SpritePtr& sprite : got) {
        EXPECT_EQ(sprite, got[0]);
    }
    EXPECT_EQ(game::art::SpritesKnown(), 1u);
}

TEST_F(UiSprites, ThePreparedArtIsAllTheGameplayScreensUse) {
    game::art::SetSpriteFill(SpriteFill::Blocks);
    // The two halves are prepared at the same time on two threads, so sprites both need are asked
    // for concurrently.
    std::thread first([] { game::PrepareScreenArt(game::ScreenArt::FirstScreen); });
    game::PrepareScreenArt(game::ScreenArt::Later);
    // Without the join the count could be taken while the first half is still being made.
    first.join();
    const std::size_t prepared = game::art::SpritesKnown();

    testing_support::GameplayScene scene;
    scene.Load();
    // One frame is run so that sprites asked for during an update, not just while loading, are
    // counted too.
    scene.world.Step();
    EXPECT_EQ(game::art::SpritesKnown(), prepared) << "a sprite the screens use is not prepared";
}

}  // namespace
