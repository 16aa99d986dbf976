/*
 * Checks the box a MeshRenderer reports in world space, how it shares or owns its material, and
 * that building normals stops on a bad triangle index. The bounds come from the mesh's vertices
 * taken through the transforms of the object and its parent. A material is shared between
 * renderers until GetMaterialInstance is called on one, which then puts a copy of its own into its
 * material field. Instantiate keeps a shared material shared but gives the new object its own copy
 * of an instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "support/RenderFixture.h"

namespace {

using render_test::RenderWorldFixture;

using render_test::EPS;
using render_test::ExpectNear;

// The parent's and the child's local transforms, then the world box expected for the child;
// extents are half the side lengths.
struct BoundsCase {
    const char* name;
    glm::vec3 parentPosition;
    glm::vec3 parentEuler;
    glm::vec3 parentScale;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 center;
    glm::vec3 extents;
};

TEST(MeshRenderer, WorldBoundsFollowRotationScaleAndParent) {
    // The cube's mesh spans 0..1 on x (centre 0.5) and -0.5..0.5 on y and z.
    const BoundsCase cases[] = {
        {"plain",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 2, 3},
         {0, 0, 0},
         {1, 1, 1},
         {1.5f, 2, 3},
         {0.5f, 0.5f, 0.5f}},
        {"scaled",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {4, 2, 1},
         {2, 0, 0},
         {2, 1, 0.5f}},
        {"turned a quarter about y",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 90, 0},
         {4, 1, 1},
         {0, 0, -2},
         {0.5f, 0.5f, 2}},
        {"turned an eighth about y",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {0.5f * 0.70710678f, 0, -0.5f * 0.70710678f},
         {0.70710678f, 0.5f, 0.70710678f}},
        {"under a moved, scaled parent",
         {10, 0, 0},
         {0, 0, 0},
         {2, 2, 2},
         {1, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {13, 0, 0},
         {1, 1, 1}},
        {"under a turned parent",
         {0, 5, 0},
         {0, 0, 90},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {2, 1, 1},
         {0, 6, 0},
         {0.5f, 1, 0.5f}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorldFixture f;
        auto mesh = render_test::UnitCube();
        // A mesh centred on its origin would keep its centre under rotation and scale, so the
        // shift makes mistakes there visible. UnitCube must give a fresh mesh for each case, or
        // the shifts would add up.
        for (glm::vec3& v : mesh->vertices) {
            v.x += 0.5f;
        }
        engine::GameObject& parent = f.world->CreateObject("Parent");
        parent.transform().SetLocalPosition(c.parentPosition);
        parent.transform().SetLocalEulerAngles(c.parentEuler);
        parent.transform().SetLocalScale(c.parentScale);
        engine::GameObject& child = f.world->CreateObject("Child", &parent.transform());
        child.transform().SetLocalPosition(c.position);
        child.transform().SetLocalEulerAngles(c.euler);
        child.transform().SetLocalScale(c.scale);
        auto& renderer =
            child.AddComponent<engine::MeshRenderer>(mesh, render_test::Colored({1, 1, 1, 1}));
        const engine::Bounds bounds = renderer.WorldBounds();
        ExpectNear(bounds.center, c.center);
        ExpectNear(bounds.extents, c.extents);
    }
}

TEST(MeshRenderer, WorldBoundsWithoutAMeshAreAnEmptyBoxAtTheObject) {
    RenderWorldFixture f;
    engine::GameObject& object = f.world->CreateObject("Empty");
    object.transform().SetLocalPosition({1, 2, 3});
    const engine::Bounds bounds = object.AddComponent<engine::MeshRenderer>().WorldBounds();
    ExpectNear(bounds.center, {1, 2, 3});
    ExpectNear(bounds.extents, {0, 0, 0});
}

TEST(MeshRenderer, BoundsFollowAMeshChangedInPlace) {
    RenderWorldFixture f;
    auto& renderer = f.AddCube("Cube", {0, 0, 0}, render_test::Colored({1, 1, 1, 1}));
    // Reading the bounds before the edit matters: a result kept from this call would show up below
    // as the old size.
    ExpectNear(renderer.WorldBounds().extents, {0.5f, 0.5f, 0.5f});
    for (glm::vec3& v : renderer.mesh->vertices) {
        v *= 4.0f;
    }
    // The edit went straight into the vertices, and this call announces it; 0.5 times 4 gives the
    // extents of 2.
    renderer.mesh->MarkChanged();
    ExpectNear(renderer.WorldBounds().extents, {2, 2, 2});
}

TEST(MeshRenderer, AMaterialInstanceIsAnOwnCopyMadeOnFirstUse) {
    RenderWorldFixture f;
    auto shared = render_test::Colored({0.2f, 0.4f, 0.6f, 1});
    auto& a = f.AddCube("A", {0, 0, 0}, shared);
    auto& b = f.AddCube("B", {0, 0, 0}, shared);
    EXPECT_FALSE(a.HasMaterialInstance());

    engine::Material& own = a.GetMaterialInstance();
    own.color.a = 0.5f;
    EXPECT_TRUE(a.HasMaterialInstance());
    EXPECT_EQ(&a.GetMaterialInstance(), &own);
    // The instance takes the shared material's place in the field, so code that reads material
    // sees the copy.
    EXPECT_EQ(a.material.get(), &own);
    EXPECT_EQ(shared->color.a, 1.0f);
    EXPECT_EQ(b.material, shared);
    EXPECT_EQ(own.color.g, 0.4f);  // a copy, not a blank material

    // Assigning another material drops the instance; the next request copies that one.
    a.material = shared;
    EXPECT_FALSE(a.HasMaterialInstance());
    // A fresh copy again, not the shared material itself, which b still uses.
    EXPECT_NE(&a.GetMaterialInstance(), shared.get());
}

TEST(MeshRenderer, CopiesShareAMaterialButNeverAnInstance) {
    RenderWorldFixture f;
    auto shared = render_test::Colored({1, 0, 0, 1});
    auto& plain = f.AddCube("Plain", {0, 0, 0}, shared);
    auto& plainCopy =
        *f.world->Instantiate(plain.gameObject()).GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(plainCopy.material, shared);
    EXPECT_EQ(plainCopy.mesh, plain.mesh);

    auto& owner = f.AddCube("Owner", {0, 0, 0}, shared);
    owner.GetMaterialInstance().color = {0, 1, 0, 1};
    auto& copy = *f.world->Instantiate(owner.gameObject()).GetComponent<engine::MeshRenderer>();
    // The copy has an instance before it asks for one, made from the owner's green and not from
    // the shared red.
    EXPECT_TRUE(copy.HasMaterialInstance());
    EXPECT_NE(copy.material, owner.material);
    EXPECT_EQ(copy.material->color, (engine::Color{0, 1, 0, 1}));
    copy.GetMaterialInstance().color.a = 0.25f;
    EXPECT_EQ(owner.material->color.a, 1.0f);
    EXPECT_EQ(shared->color, (engine::Color{1, 0, 0, 1}));
}

TEST(MeshRenderer, ARendererWithoutMaterialGetsAWhiteInstance) {
    RenderWorldFixture f;
    auto& renderer = f.world->CreateObject("Bare").AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer.GetMaterialInstance().color, (engine::Color{1, 1, 1, 1}));
}

}  // namespace

namespace {

// A triangle naming a vertex the mesh does not have is a fault of the code that built it: both
// normal makers stop on it, in every build, instead of reading past the vertices.
TEST(MeshDeathTest, ATriangleIndexPastTheVerticesStopsBothNormalMakers) {
    engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 3};
    // EXPECT_DEATH runs its statement in a child process, so mesh is unchanged here and can be
    // used again. With three vertices, 3 is the first index out of range and 2, tried below, is
    // the last good one.
    EXPECT_DEATH(mesh.RecalculateNormals(), "check: error: a triangle index past the vertices");
    EXPECT_DEATH(mesh.MakeFlatShaded(), "check: error: a triangle index past the vertices");
    mesh.triangles = {0, 1, 2};
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.normals.size(), 3u);
}

}  // namespace
