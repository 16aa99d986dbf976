// Finding components by type: a type nothing derives from is told by its tag, a base type by
// what derives from it; the first match in the order the components were added wins.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

// Shape derives from Component directly, without ComponentT, so it stands for the base type that
// is found through the classes derived from it.
class Shape : public Component {
public:
    int id = 0;
};
// ComponentT takes the class itself first and then its base. Marker below leaves the base out and
// is therefore not found as a Shape.
class Round final : public ComponentT<Round, Shape> {};
class Square final : public ComponentT<Square, Shape> {};
class Marker final : public ComponentT<Marker> {
public:
    int id = 0;
};

TEST(GetComponent, FindsTheFirstComponentOfAFinalTypeOrOfABaseInTheOrderAdded) {
    TestWorld world;
    GameObject& object = world->CreateObject("Thing");
    // The types are added interleaved, Square, Marker, Round, Marker, so a lookup has to pass over
    // components of other types and the first of two matches can be told from the second.
    Square& square = object.AddComponent<Square>();
    square.id = 1;
    Marker& first = object.AddComponent<Marker>();
    first.id = 2;
    Round& round = object.AddComponent<Round>();
    Marker& second = object.AddComponent<Marker>();
    second.id = 3;

    EXPECT_EQ(object.GetComponent<Marker>(), &first);
    EXPECT_EQ(object.GetComponent<Round>(), &round);
    EXPECT_EQ(object.GetComponent<Square>(), &square);
    EXPECT_EQ(object.GetComponent<Shape>(), &square);
    EXPECT_EQ(world->CreateObject("Empty").GetComponent<Marker>(), nullptr);

    std::vector<Marker*> markers;
    // The search covers the object's own components as well as its children's: this object has no
    // children, yet both markers are found, in the order they were added.
    object.GetComponentsInChildren(markers);
    EXPECT_EQ(markers, (std::vector<Marker*>{&first, &second}));
    std::vector<Shape*> shapes;
    object.GetComponentsInChildren(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{&square, &round}));
}

TEST(GetComponent, ACopyIsFoundByTheTypeOfItsOriginal) {
    TestWorld world;
    GameObject& original = world->CreateObject("Original");
    original.AddComponent<Round>();
    original.AddComponent<Marker>().id = 7;
    GameObject& copy = world->Instantiate(original);
    // An ASSERT, because the next line reads through this pointer.
    ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Marker>()->id, 7);
    // The copy has the same id but a component of its own, so finding the original's Marker
    // through the copy would be wrong.
    EXPECT_NE(copy.GetComponent<Marker>(), original.GetComponent<Marker>());
    EXPECT_NE(copy.GetComponent<Round>(), nullptr);
}

}  // namespace
}  // namespace engine
