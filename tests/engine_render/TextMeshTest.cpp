/*
 * Checks that a TextMesh turns its string into glyph quads and draws them facing the camera. Tests
 * set its public fields and run a frame, during which the component compares them with what it
 * last built. The mesh version shows whether the glyphs were built again, and four vertices per
 * glyph show how many there are.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "support/RenderFixture.h"

namespace {

using render_test::RenderWorldFixture;

struct TextFixture : RenderWorldFixture {
    TextFixture() {
        AddCamera({0, 0, -10});
        text = &world->CreateObject("Score Text").AddComponent<engine::TextMesh>();
        text->text = "+3";
        text->characterSize = 1.0f;
    }
    engine::TextMesh* text = nullptr;
};

TEST(TextMesh, RebuildsItsGlyphsOnlyWhenTheTextOrSizeChanges) {
    TextFixture f;
    f.Frame();
    ASSERT_NE(f.text->GetMesh(), nullptr);
    const uint64_t built = f.text->GetMesh()->Version();
    EXPECT_EQ(f.text->GetMesh()->vertices.size(), 8u);  // two glyphs

    f.text->color = {1, 1, 1, 0.25f};
    f.Step(3);
    // Colour goes into the material and not the vertices, so changing it, even over three frames,
    // must not rebuild the mesh.
    EXPECT_EQ(f.text->GetMesh()->Version(), built);
    EXPECT_EQ(f.text->GetMaterial()->color.a, 0.25f);

    f.text->text = "+12";
    f.Frame();
    const uint64_t rebuilt = f.text->GetMesh()->Version();
    EXPECT_NE(rebuilt, built);
    EXPECT_EQ(f.text->GetMesh()->vertices.size(), 12u);

    f.text->characterSize = 2.0f;
    f.Frame();
    // The glyph count is unchanged here, so only the version can show that the new size was picked
    // up.
    EXPECT_NE(f.text->GetMesh()->Version(), rebuilt);
}

TEST(TextMesh, IsCentredOnItsObjectAndDrawnFacingTheCamera) {
    TextFixture f;
    f.text->transform().SetLocalPosition({2, 3, 4});
    const engine::RecordedFrame& frame = f.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const engine::Bounds local = f.text->GetMesh()->LocalBounds();
    // These bounds are in the text's own space, so they are centred near zero wherever the object
    // stands.
    EXPECT_NEAR(local.center.x, 0.0f, 0.05f);
    EXPECT_NEAR(local.center.y, 0.0f, 0.3f);
    EXPECT_GT(local.extents.x, 0.2f);
    EXPECT_LT(local.extents.y, 0.6f);  // within half the character size
    const engine::DrawItem& item = frame.items[0];
    EXPECT_EQ(item.material, f.text->GetMaterial().get());
    EXPECT_TRUE(item.material->IsTransparent());
    // The fourth column is the position; turning towards the camera must leave it at the object's
    // place.
    EXPECT_EQ(glm::vec3(item.model[3]), glm::vec3(2, 3, 4));
}

TEST(TextMesh, AnEmptyTextDrawsNothing) {
    TextFixture f;
    f.text->text.clear();
    EXPECT_TRUE(f.Frame().items.empty());
}

TEST(TextMesh, CopiesShowTheirOwnTexts) {
    TextFixture f;
    f.Frame();
    auto& copy = *f.world->Instantiate(f.text->gameObject()).GetComponent<engine::TextMesh>();
    copy.text = "+100";
    f.Frame();
    EXPECT_NE(copy.GetMesh(), f.text->GetMesh());
    EXPECT_EQ(copy.GetMesh()->vertices.size(), 16u);
    // The copy's longer text must not reach the original, which still has two glyphs against the
    // copy's four.
    EXPECT_EQ(f.text->GetMesh()->vertices.size(), 8u);
}

}  // namespace
