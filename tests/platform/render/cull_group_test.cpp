// A cull group lets the visibility pass pass over its renderers while it is quiet and far from every
// camera; whatever brings one of them into view must still be seen in the very frame it would be
// seen without the group.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/ref.h"
#include "platform/render/cull_group.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

using testing::VisibilityRecorder;
using Journal = std::vector<std::string>;

constexpr Vector3 kFarAway{100.0f, 0.0f, 0.0f};

// A unit box about its object that counts how often the pass asks about it.
class CountedBox final : public WorldRenderer {
 public:
  int asked = 0;

  WorldRect WorldBounds() const override { return WorldRect::FromCenter(Object().Position().XY(), {0.5f, 0.5f}); }
  void Draw(Renderer& /*renderer*/, const ViewTransform& /*view*/) override {}

 protected:
  bool BoundsInputsChanged() override {
    ++asked;
    return false;
  }
};

class CullGroupTest : public testing::RenderTest {
 protected:
  // A group far to the right: a holder, and below it a middle object with one watched sprite.
  struct Group {
    SceneObject* root;
    SceneObject* middle;
    CountedBox* sprite;
  };

  Group AddGroup(const std::string& label, Vector3 at = kFarAway) {
    SceneObject& root = engine.CreateObject(label + "-group");
    root.SetPosition(at);
    root.AddComponent<CullGroup>();
    SceneObject& middle = root.CreateChild("middle");
    SceneObject& leaf = middle.CreateChild(label);
    CountedBox& sprite = leaf.AddComponent<CountedBox>();
    leaf.AddComponent<VisibilityRecorder>(journal, label);
    return {&root, &middle, &sprite};
  }
};

TEST_F(CullGroupTest, AQuietGroupOutOfViewIsPassedOverWhole) {
  AddCamera();
  const Group group = AddGroup("far");
  RunFrames(2);
  const int asked = group.sprite->asked;
  RunFrames(10);
  EXPECT_EQ(group.sprite->asked, asked) << "nothing in the group changed and no camera came near";
  EXPECT_TRUE(journal.empty());
}

TEST_F(CullGroupTest, WhateverBringsAMemberIntoViewIsSeenInThatFrame) {
  struct Case {
    const char* name;
    std::function<void(const Group&, SceneObject& camera)> change;
  };
  const Case cases[] = {
      {"the group moves", [](const Group& g, SceneObject&) { g.root->SetPosition({}); }},
      {"an object inside moves", [](const Group& g, SceneObject&) { g.middle->SetPosition({}); }},
      {"the member itself moves", [](const Group& g, SceneObject&) { g.sprite->Object().SetPosition({}); }},
      {"the camera comes", [](const Group&, SceneObject& camera) { camera.SetPosition(kFarAway); }},
      {"the member moves out to a place in view",
       [](const Group& g, SceneObject&) {
         g.sprite->Object().SetParent(nullptr);
         g.sprite->Object().SetPosition({});
       }},
      {"the member leaves and the group goes",
       [this](const Group& g, SceneObject&) {
         g.sprite->Object().SetParent(nullptr);
         g.sprite->Object().SetPosition({});
         engine.Destroy(*g.root);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& camera = AddCamera();
    const Group group = AddGroup("member");
    const Ref<SceneObject> root(*group.root);
    const Ref<SceneObject> member(group.sprite->Object());
    RunFrames(3);
    ASSERT_TRUE(journal.empty());

    c.change(group, camera);
    RunFrames(1);
    EXPECT_EQ(journal, (Journal{"member:visible"}));

    engine.Destroy(camera);
    for (SceneObject* left : {root.Get(), member.Get()}) {
      if (left != nullptr && !left->IsDestroyRequested()) engine.Destroy(*left);
    }
    RunFrames(1);
    journal.clear();
  }
}

TEST_F(CullGroupTest, AMemberSwitchedOnInViewIsSeenThoughTheRestIsFar) {
  AddCamera();
  const Group group = AddGroup("far");
  SceneObject& near = group.root->CreateChild("near");
  near.SetPosition({});
  SpriteRenderer& late = near.AddComponent<SpriteRenderer>(testing::SolidSprite());
  near.AddComponent<VisibilityRecorder>(journal, "near");
  late.SetEnabled(false);
  RunFrames(3);

  late.SetEnabled(true);
  RunFrames(2);

  EXPECT_EQ(journal, (Journal{"near:visible"}));
}

TEST_F(CullGroupTest, AHookInThePassThatMovesAPassedOverMemberIsSeenInTheSamePass) {
  // The group's first member comes before the hook and decides the group is quiet; the hook then
  // moves its second member into view before the pass reaches it.
  class PullsIntoView : public Component {
   public:
    explicit PullsIntoView(SceneObject& pulled) : pulled_(pulled) {}
    void OnBecameVisible() override { pulled_.SetPosition({0.5f, 0.0f, 0.0f}); }

   private:
    SceneObject& pulled_;
  };
  SceneObject& camera = AddCamera({-40.0f, 0.0f});
  const Group group = AddGroup("first");
  SpriteRenderer& trigger = AddSprite("trigger", {});
  SceneObject& second = group.root->CreateChild("second");
  second.AddComponent<SpriteRenderer>(testing::SolidSprite());
  second.AddComponent<VisibilityRecorder>(journal, "second");
  trigger.Object().AddComponent<PullsIntoView>(second);
  RunFrames(3);

  camera.SetPosition({});
  RunFrames(1);

  EXPECT_EQ(journal, (Journal{"second:visible"}));
}

// The pass leaps over a quiet group's renderers that lie side by side in its list; as renderers are
// switched off, dropped and added again, what lies where changes, and so do the stretches it leaps.
TEST_F(CullGroupTest, RenderersAreSeenWhereverTheyLieInTheList) {
  struct Scene {
    std::vector<SceneObject*> members;  // of one group, far away
    SceneObject* loose;                 // far away too, in no group, listed after them
  };
  struct Case {
    const char* name;
    std::vector<std::function<void(Scene&)>> steps;  // a frame after each
  };
  const auto off = [](int member) { return [member](Scene& scene) { scene.members[member]->SetActive(false); }; };
  const auto on = [](int member) { return [member](Scene& scene) { scene.members[member]->SetActive(true); }; };
  const Case cases[] = {
      {"as made", {}},
      {"the first switched off", {off(0)}},
      {"the first destroyed", {[](Scene& scene) { scene.members[0]->GetEngine().Destroy(*scene.members[0]); }}},
      {"the others listed again after the loose one", {off(1), off(2), on(1), on(2)}},
      {"one moved out of the group", {[](Scene& scene) { scene.members[1]->SetParent(nullptr); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& camera = AddCamera();
    const Group group = AddGroup("first");
    Scene scene{{&group.sprite->Object()}, nullptr};
    for (const char* label : {"second", "third"}) {
      SceneObject& member = group.root->CreateChild(label);
      member.AddComponent<CountedBox>();
      member.AddComponent<VisibilityRecorder>(journal, label);
      scene.members.push_back(&member);
    }
    scene.loose = &AddSprite("loose", kFarAway).Object();
    scene.loose->AddComponent<VisibilityRecorder>(journal, "loose");
    RunFrames(2);
    for (const auto& step : c.steps) {
      step(scene);
      RunFrames(1);
    }
    RunFrames(1);
    journal.clear();

    for (SceneObject* moved : {scene.loose, scene.members[1], scene.members[2]}) {
      moved->SetPosition({});
      RunFrames(1);
    }
    EXPECT_EQ(journal, (Journal{"loose:visible", "second:visible", "third:visible"}));

    for (SceneObject* made : {&camera, group.root, scene.members[1], scene.loose}) {
      if (!made->IsDestroyRequested()) engine.Destroy(*made);
    }
    RunFrames(1);
    journal.clear();
  }
}

}  // namespace
}  // namespace jg
