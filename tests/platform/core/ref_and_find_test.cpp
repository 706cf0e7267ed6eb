/*
 * Exercises the engine's object model: references to objects and components, lookups, transforms,
 * templates, scene loads and single instances. The tests build a small scene through the fixture's
 * engine and run a frame where a change is deferred, since destruction and scene loads complete at
 * the end of the frame. Checks placed before RunFrame therefore describe the pending state, and
 * those after it the settled one.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/single_instance.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

class Marker : public Component {};

class Manager : public Component, public SingleInstance<Manager> {
 public:
  // The claim is made in the creation hook, so the first Manager added holds the instance before a
  // second one can be created.
  void OnCreate() override { ClaimInstance(*this); }
};

using RefAndFindTest = testing::EngineTest;

TEST_F(RefAndFindTest, RefsReadEmptyOnceTheTargetIsDestroyed) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  Ref<SceneObject> childRef(child);
  Ref<Marker> markerRef(child.AddComponent<Marker>());
  // Destroying the parent takes the child and its component along, so references to both must turn
  // empty.
  engine.Destroy(parent);
  EXPECT_TRUE(childRef) << "destroy takes effect at the end of the frame";
  engine.RunFrame(kFrame);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(markerRef);
  EXPECT_EQ(markerRef.Get(), nullptr);
}

TEST_F(RefAndFindTest, DestroyedComponentLeavesItsObject) {
  SceneObject& object = engine.CreateObject("o");
  Ref<Marker> marker(object.AddComponent<Marker>());
  engine.Destroy(*marker);
  // Lookup hides the component at once, while the reference and the component count are checked
  // after the frame that removes it.
  EXPECT_EQ(object.GetComponent<Marker>(), nullptr) << "a component marked for destruction is not found";
  engine.RunFrame(kFrame);
  EXPECT_FALSE(marker);
  EXPECT_EQ(object.ComponentCount(), 0u);
}

TEST_F(RefAndFindTest, LookupsSeeActiveObjectsOnly) {
  SceneObject& player = engine.CreateObject("Player");
  player.SetTag("Player");
  player.AddComponent<Marker>();
  EXPECT_EQ(engine.Find("Player"), &player);
  EXPECT_EQ(engine.FindWithTag("Player"), &player);
  EXPECT_NE(engine.FindObjectOfType<Marker>(), nullptr);

  player.SetActive(false);
  EXPECT_EQ(engine.Find("Player"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
}

TEST_F(RefAndFindTest, WorldAndLocalTransformsCompose) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  SceneObject& child = parent.CreateChild("child");
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2)
  // and moves by (10, 0) to (10, 2).
  EXPECT_NEAR(child.Position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(child.Position().y, 2.0f, 1e-5f);

  child.SetPosition({0, 0, 0});
  // The inverse path: world (0, 0) is (-10, 0) from the parent, turning back 90 degrees gives (0,
  // 10), and halving gives (0, 5).
  EXPECT_NEAR(child.LocalPosition().x, 0.0f, 1e-5f);
  EXPECT_NEAR(child.LocalPosition().y, 5.0f, 1e-5f);

  // Detaching keeps the world position and makes the child a root of the scene, next to its former
  // parent.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(child.Position().y, 0.0f, 1e-5f);
  EXPECT_EQ(engine.ActiveScene().RootCount(), 2u);
}

TEST_F(RefAndFindTest, PositionAndRotationTogetherLeaveWhatTheTwoWritesWouldInOneCount) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetPosition({10, -3, 0});
  parent.SetLocalRotation(37);
  parent.SetLocalScale({2, 0.5f, 1});
  // The cast gives both list elements one type; a bare nullptr beside a pointer would not let the
  // loop deduce its list.
  for (SceneObject* holder : {static_cast<SceneObject*>(nullptr), &parent}) {
    SCOPED_TRACE(holder == nullptr ? "at the root" : "under a turned, scaled parent");
    SceneObject& apart = engine.CreateObject("apart", holder);
    SceneObject& together = engine.CreateObject("together", holder);
    apart.SetPosition({1.5f, 2.25f, 4});
    apart.SetRotation(123.0f);
    const std::uint32_t before = together.TransformVersion();
    together.SetPositionAndRotation({1.5f, 2.25f, 4}, 123.0f);
    EXPECT_EQ(together.LocalPosition(), apart.LocalPosition());
    EXPECT_EQ(together.LocalRotation(), apart.LocalRotation());
    // The combined setter must raise the version by one, so whoever compares versions sees a
    // single change.
    EXPECT_EQ(together.TransformVersion(), before + 1);
  }
}

TEST_F(RefAndFindTest, TemplatesInstantiateAtAPositionWithCreationHooksAtOnce) {
  const Template coin{"Coin", [](SceneObject& root) { root.CreateChild("sparkle").AddComponent<Marker>(); }};
  SceneObject& made = engine.Instantiate(coin, {3, 4, 0});
  EXPECT_EQ(made.Name(), "Coin");
  EXPECT_EQ(made.Position(), (Vector3{3, 4, 0}));
  ASSERT_NE(made.FindChild("sparkle"), nullptr);
  // No frame has run yet: creation hooks must be finished when Instantiate returns, even on
  // children built by the template.
  EXPECT_TRUE(made.FindChild("sparkle")->GetComponent<Marker>()->IsCreated());
}

TEST_F(RefAndFindTest, ObjectsMarkedToSurviveOutliveASceneLoad) {
  engine.RegisterScene("Next", [this](Scene&) { engine.CreateObject("fresh"); });
  engine.CreateObject("temporary");
  SceneObject& keeper = engine.CreateObject("keeper");
  keeper.CreateChild("keeper child");
  engine.DontDestroyOnLoad(keeper);

  ASSERT_TRUE(engine.LoadSceneAsync("Next"));
  EXPECT_NE(engine.Find("temporary"), nullptr) << "the load happens at the end of the frame";
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
  EXPECT_EQ(engine.Find("temporary"), nullptr);
  EXPECT_NE(engine.Find("fresh"), nullptr);
  // Only the keeper was marked, yet its child survives with it.
  EXPECT_NE(engine.Find("keeper child"), nullptr);
  // An unregistered name is refused right away, with an error in the log that names the scene.
  EXPECT_FALSE(engine.LoadSceneAsync("Missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
}

TEST_F(RefAndFindTest, SingleInstanceNewcomerDestroysItsOwnObject) {
  Manager& first = engine.CreateObject("first").AddComponent<Manager>();
  engine.CreateObject("second").AddComponent<Manager>();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_EQ(engine.Find("second"), nullptr);
  EXPECT_NE(engine.Find("first"), nullptr);
}

}  // namespace
}  // namespace jg
