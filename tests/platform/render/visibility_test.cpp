// Visibility runs in every frame, with or without anything drawing: none of these tests attaches a
// renderer.

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/world_text.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

using testing::VisibilityRecorder;
using Journal = std::vector<std::string>;

// Checks visibility in two ways: the renderer's own flag, and a journal in which recorders note
// each hook call as "label:visible" or "label:invisible". The journal keeps the order of the
// calls, so comparing it whole also catches hooks that come twice, too early or not at all.
class VisibilityTest : public testing::RenderTest {
 protected:
  // A one-unit sprite with a recorder on the same object.
  SpriteRenderer& Watched(const std::string& label, Vector3 position) {
    SpriteRenderer& sprite = AddSprite(label, position);
    sprite.Object().AddComponent<VisibilityRecorder>(journal, label);
    return sprite;
  }
};

TEST_F(VisibilityTest, MovingTheCameraBringsASpriteInAndOutOfView) {
  SceneObject& camera = AddCamera();
  SpriteRenderer& sprite = Watched("box", {0.0f, 0.0f});
  EXPECT_FALSE(sprite.IsVisible()) << "everything starts invisible";

  RunFrames(1);
  EXPECT_TRUE(sprite.IsVisible());
  camera.SetPosition({50.0f, 0.0f});
  // Two frames pass out of view, yet the journal gets one entry: the hooks report a change, not a
  // state.
  RunFrames(2);
  EXPECT_FALSE(sprite.IsVisible());
  camera.SetPosition({0.0f, 0.0f});
  RunFrames(1);

  EXPECT_EQ(journal, (Journal{"box:visible", "box:invisible", "box:visible"}));
}

TEST_F(VisibilityTest, MovingTheObjectAcrossTheViewEdges) {
  // Orthographic size 5 at 9:16 shows x in [-2.8125, 2.8125] and y in [-5, 5]; the sprite reaches
  // half a unit from its centre, and touching the edge counts as seen.
  struct Case {
    Vector3 position;
    bool visible;
  };
  // At 3.3125 the sprite's left edge is 3.3125 - 0.5 = 2.8125 and just touches the view; at 3.33
  // it is 2.83 and misses it. In the last case the centre is outside on both axes, but the
  // sprite's corner at (2.5, 4.7) is inside.
  const Case cases[] = {
      {{3.3125f, 0.0f}, true}, {{3.33f, 0.0f}, false}, {{-3.3125f, 0.0f}, true}, {{-3.33f, 0.0f}, false},
      {{0.0f, 5.5f}, true},    {{0.0f, 5.52f}, false}, {{0.0f, -5.52f}, false},  {{3.0f, 5.2f}, true},
  };
  AddCamera();
  SpriteRenderer& sprite = Watched("box", {0.0f, 0.0f});
  for (const Case& c : cases) {
    sprite.Object().SetPosition(c.position);
    RunFrames(1);
    EXPECT_EQ(sprite.IsVisible(), c.visible) << "at " << c.position.x << ", " << c.position.y;
  }
}

TEST_F(VisibilityTest, HooksReachEveryCreatedEnabledComponentOfTheObjectOnly) {
  AddCamera();
  SpriteRenderer& sprite = Watched("first", {0.0f, 0.0f});
  sprite.Object().AddComponent<VisibilityRecorder>(journal, "second");
  sprite.Object().AddComponent<VisibilityRecorder>(journal, "disabled").SetEnabled(false);
  Watched("elsewhere", {100.0f, 0.0f});

  // Further frames must add nothing. The recorders on the seen object are called in the order they
  // were added.
  RunFrames(3);

  EXPECT_EQ(journal, (Journal{"first:visible", "second:visible"}));
}

TEST_F(VisibilityTest, LosingSightOfAVisibleRendererCallsTheInvisibleHookAtTheNextPass) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer&, SceneObject& camera)> loseSight;
  };
  // Each entry takes the sprite out of sight by another route without moving it or the camera. The
  // last one uses layer 40, past the 32 bits of a layer mask, and expects that no camera sees it.
  const Case cases[] = {
      {"renderer disabled", [](SpriteRenderer& s, SceneObject&) { s.SetEnabled(false); }},
      {"object deactivated", [](SpriteRenderer& s, SceneObject&) { s.Object().SetActive(false); }},
      {"parent deactivated",
       [](SpriteRenderer& s, SceneObject&) {
         // The sprite's own object stays switched on; only its new parent is switched off, so the
         // pass has to take ancestors into account.
         SceneObject& parent = s.GetEngine().CreateObject("parent");
         s.Object().SetParent(&parent);
         parent.SetActive(false);
       }},
      {"camera disabled",
       [](SpriteRenderer&, SceneObject& camera) { camera.GetComponent<Camera>()->SetEnabled(false); }},
      {"culling mask drops its layer",
       [](SpriteRenderer& s, SceneObject& camera) { camera.GetComponent<Camera>()->cullingMask &= ~(1u << s.layer); }},
      {"moved to another layer",
       [](SpriteRenderer& s, SceneObject& camera) {
         // The mask now holds bit 0 alone, so a sprite on layer 4 is no longer drawn by this
         // camera.
         camera.GetComponent<Camera>()->cullingMask = 1u << 0;
         s.layer = 4;
       }},
      {"layer out of range", [](SpriteRenderer& s, SceneObject&) { s.layer = 40; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    SceneObject& camera = AddCamera();
    SpriteRenderer& sprite = Watched("box", {0.0f, 0.0f});
    RunFrames(1);

    c.loseSight(sprite, camera);
    EXPECT_EQ(journal, (Journal{"box:visible"})) << "nothing is said before the pass";
    // The second frame shows that the hook is not repeated while the sprite stays out of sight.
    RunFrames(2);

    EXPECT_EQ(journal, (Journal{"box:visible", "box:invisible"}));
    EXPECT_FALSE(sprite.IsVisible());
    // The camera must go along with the sprite: one still looking at the origin could keep the
    // next case's sprite in view.
    engine.Destroy(camera);
    engine.Destroy(sprite.Object());
    RunFrames(1);
  }
}

TEST_F(VisibilityTest, ReenabledRendererIsSeenAgain) {
  AddCamera();
  SpriteRenderer& sprite = Watched("box", {0.0f, 0.0f});
  RunFrames(1);
  sprite.SetEnabled(false);
  // A pass has to run while the renderer is off, or the change goes unnoticed, as the second
  // switch below shows.
  RunFrames(1);
  sprite.SetEnabled(true);
  RunFrames(1);
  // Disabled and enabled again between two passes: nothing changed as far as anyone can see.
  sprite.SetEnabled(false);
  sprite.SetEnabled(true);
  RunFrames(1);

  EXPECT_EQ(journal, (Journal{"box:visible", "box:invisible", "box:visible"}));
}

TEST_F(VisibilityTest, DestroyedRenderersAreDroppedWithoutHooks) {
  AddCamera();
  SpriteRenderer& wholeObject = Watched("object", {0.0f, 0.0f});
  SpriteRenderer& rendererOnly = Watched("renderer", {1.0f, 0.0f});
  RunFrames(1);
  // Drops the two "visible" entries, so anything found later comes from the destruction.
  journal.clear();

  engine.Destroy(wholeObject.Object());
  // Here the recorder stays alive on its object and could still be called, which makes this the
  // stricter of the two cases.
  engine.Destroy(rendererOnly);
  RunFrames(3);

  // The message is evaluated only when the check fails, so front() is not called on an empty
  // journal.
  EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(VisibilityTest, ASecondCameraKeepsARendererVisible) {
  SceneObject& near = AddCamera({0.0f, 0.0f});
  SceneObject& far = AddCamera({40.0f, 0.0f}, 5.0f, "Untagged");
  far.GetComponent<Camera>()->cullingMask = 1u << 2;
  SpriteRenderer& sprite = Watched("box", {0.0f, 0.0f});
  sprite.layer = 2;
  RunFrames(1);

  // The cameras swap places between two passes. The sprite goes from one view to the other without
  // a pass in which nobody sees it, so no hook may be called.
  far.SetPosition({0.0f, 0.0f});
  near.SetPosition({40.0f, 0.0f});
  RunFrames(1);
  EXPECT_TRUE(sprite.IsVisible());
  // The only camera still at the sprite now shows layer 3, while the sprite is on layer 2. This
  // causes the journal's single "invisible" entry.
  far.GetComponent<Camera>()->cullingMask = 1u << 3;
  RunFrames(1);

  EXPECT_EQ(journal, (Journal{"box:visible", "box:invisible"}));
}

TEST_F(VisibilityTest, ARendererEnabledByAVisibilityHookJoinsAtTheNextPass) {
  // Hooks run inside the pass; renderers they enable must not upset it.
  class ShowsAFriend : public Component {
   public:
    explicit ShowsAFriend(SpriteRenderer& friendRenderer) : friend_(friendRenderer) {}
    // Switches another renderer on while the pass that called this hook is still running.
    void OnBecameVisible() override { friend_.SetEnabled(true); }

   private:
    SpriteRenderer& friend_;
  };
  AddCamera();
  SpriteRenderer& hidden = Watched("friend", {0.5f, 0.0f});
  hidden.SetEnabled(false);
  AddSprite("trigger", {0.0f, 0.0f}).Object().AddComponent<ShowsAFriend>(hidden);

  RunFrames(1);
  // The first pass shows the trigger, whose hook enables the friend. That pass leaves the friend
  // out, although it stands in view, and the second one reports it.
  EXPECT_TRUE(journal.empty());
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"friend:visible"}));
}

TEST_F(VisibilityTest, WorldTextIsCulledByItsEstimatedSizeWhenNothingDraws) {
  AddCamera();
  SceneObject& label = engine.CreateObject("label");
  label.AddComponent<VisibilityRecorder>(journal, "label");
  WorldText& text = label.AddComponent<WorldText>("SCORE", 1.0f);
  text.alignment = WorldText::Alignment::Left;
  // Five letters of one unit reach about three units to the right of the anchor.
  label.SetPosition({-5.0f, 0.0f});
  // From -5 the text ends near -2, past the view's left edge at -2.8125. From -8 it ends near -5
  // and stays outside.
  RunFrames(1);
  EXPECT_TRUE(text.IsVisible());
  label.SetPosition({-8.0f, 0.0f});
  RunFrames(1);
  EXPECT_FALSE(text.IsVisible());
  text.text.clear();
  // At the origin any text with a size would be seen, so only its emptiness can hide it.
  label.SetPosition({0.0f, 0.0f});
  RunFrames(1);
  EXPECT_FALSE(text.IsVisible()) << "empty text covers nothing";
}

// The pass keeps the bounds of what did not move; each thing they are made of must still reach it.
TEST_F(VisibilityTest, KeptBoundsFollowEveryChangeTheyAreMadeOf) {
  AddCamera();
  // A picture three levels down, one unit wide; at x 3.2 its left edge is just inside the view's
  // right edge (2.8125), at 4.2 it is outside.
  SceneObject& grandparent = engine.CreateObject("band");
  SceneObject& parent = grandparent.CreateChild("tile");
  SceneObject& child = parent.CreateChild("reward");
  SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>(testing::SolidSprite());
  child.SetLocalPosition({4.2f, 0.0f, 0.0f});
  // Runs exactly one pass per question, so a bound left over from the step before shows at once.
  const auto seen = [&] {
    RunFrames(1);
    return sprite.IsVisible();
  };
  ASSERT_FALSE(seen());

  // The steps build on each other, so their order matters. The grandparent's move to -1 brings the
  // picture's centre from 4.2 to 3.2 and its left edge to 2.7, in view. The half turn puts the
  // centre at -1 - 4.2 = -5.2, out on the other side. Back at 3.2, a picture must be wider than 2
  // × (3.2 - 2.8125) = 0.775 units to be seen, which decides the two changes of picture.
  const struct {
    const char* change;
    std::function<void()> apply;
    bool visible;
  } steps[] = {
      {"the grandparent moves in",
       [&] {
         grandparent.SetPosition({-1.0f, 0.0f, 0.0f});
       },
       true},
      {"the parent moves out",
       [&] {
         parent.SetLocalPosition({20.0f, 0.0f, 0.0f});
       },
       false},
      {"the parent moves back",
       [&] {
         parent.SetLocalPosition({0.0f, 0.0f, 0.0f});
       },
       true},
      {"the grandparent turns it away", [&] { grandparent.SetRotation(180.0f); }, false},
      {"and back", [&] { grandparent.SetRotation(0.0f); }, true},
      {"a smaller picture", [&] { sprite.sprite = testing::SolidSprite({}, 10); }, false},
      {"a wide picture", [&] { sprite.sprite = testing::SolidSprite({}, 300); }, true},
      {"reparented far away",
       [&] {
         SceneObject& far = engine.CreateObject("far");
         far.SetPosition({100.0f, 0.0f, 0.0f});
         child.SetParent(&far);
         // Set again after the change of parent, so the child stands at 100 + 4.2 whatever local
         // position it had before.
         child.SetLocalPosition({4.2f, 0.0f, 0.0f});
       },
       false},
  };
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(seen(), step.visible) << step.change;
  }
}

TEST_F(VisibilityTest, KeptTextBoundsFollowTheTextAndItsSize) {
  AddCamera();
  SceneObject& label = engine.CreateObject("label");
  WorldText& text = label.AddComponent<WorldText>("AB", 1.0f);
  text.alignment = WorldText::Alignment::Left;
  label.SetPosition({-4.2f, 0.0f});  // two letters end left of the view's edge at -2.8125
  RunFrames(1);
  ASSERT_FALSE(text.IsVisible());
  // At 0.6 units a letter, two letters from -4.2 end at -3, and these eight end at 0.6.
  text.text = "ABCDEFGH";
  RunFrames(1);
  EXPECT_TRUE(text.IsVisible()) << "a longer text reaches into view";
  text.text = "AB";
  RunFrames(1);
  EXPECT_FALSE(text.IsVisible());
  // Three times the font size makes the two letters 3.6 units wide, so they end at -0.6.
  text.fontSize = 3.0f;
  RunFrames(1);
  EXPECT_TRUE(text.IsVisible()) << "a bigger font too";
  text.fontSize = 1.0f;
  label.SetPosition({-3.0f, 0.0f});
  RunFrames(1);
  EXPECT_TRUE(text.IsVisible()) << "from -3 to -1.8";
  text.alignment = WorldText::Alignment::Right;
  RunFrames(1);
  EXPECT_FALSE(text.IsVisible()) << "from -4.2 to -3: the alignment alone moves it";
}

// --------------------------------------------------------------------------------------- sprite bounds

struct BoundsCase {
  const char* name;
  // A fraction of the picture's size: {0, 0} is its bottom-left corner and {0.5, 0.5} its centre.
  // This point lies on the object's position, and scale, turn and mirroring work about it.
  Vector2 pivot;
  Vector3 scale;
  float rotation;
  bool flipX;
  // In world units, in the order minX, minY, maxX, maxY.
  WorldRect expected;
};

class SpriteBoundsTest : public testing::RenderTest {};

TEST_F(SpriteBoundsTest, FollowPivotScaleRotationAndMirroring) {
  // A 2 x 1 unit sprite (200 x 100 pixels) on an object at (10, 20).
  const BoundsCase cases[] = {
      {"centred", {0.5f, 0.5f}, {1, 1, 1}, 0.0f, false, {9.0f, 19.5f, 11.0f, 20.5f}},
      {"bottom-left pivot", {0.0f, 0.0f}, {1, 1, 1}, 0.0f, false, {10.0f, 20.0f, 12.0f, 21.0f}},
      {"scaled", {0.0f, 0.0f}, {2, 3, 1}, 0.0f, false, {10.0f, 20.0f, 14.0f, 23.0f}},
      {"negative x scale mirrors about the pivot", {0.0f, 0.0f}, {-1, 1, 1}, 0.0f, false, {8.0f, 20.0f, 10.0f, 21.0f}},
      {"flipX mirrors about the pivot", {0.0f, 0.0f}, {1, 1, 1}, 0.0f, true, {8.0f, 20.0f, 10.0f, 21.0f}},
      {"negative y scale", {0.0f, 0.0f}, {1, -1, 1}, 0.0f, false, {10.0f, 19.0f, 12.0f, 20.0f}},
      {"quarter turn about the pivot", {0.0f, 0.0f}, {1, 1, 1}, 90.0f, false, {9.0f, 20.0f, 10.0f, 22.0f}},
      {"eighth turn, centred",
       {0.5f, 0.5f},
       {1, 1, 1},
       45.0f,
       false,
       {10.0f - 1.06066f, 20.0f - 1.06066f, 10.0f + 1.06066f, 20.0f + 1.06066f}},
  };
  // The bounds are the upright box around the turned sprite. A quarter turn sends the 2-unit width
  // upwards and the 1-unit height to the left, hence x 9 to 10 and y 20 to 22. An eighth turn of
  // the centred sprite reaches (1 + 0.5) × cos 45° = 1.06066 from the centre on both axes.
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = engine.CreateObject(c.name);
    object.SetPosition({10.0f, 20.0f});
    object.SetLocalScale(c.scale);
    object.SetRotation(c.rotation);
    auto sprite = std::make_shared<const Sprite>(testing::SolidImage(200, 100, {}), 100.0f, c.pivot);
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite);
    renderer.flipX = c.flipX;

    const WorldRect bounds = renderer.WorldBounds();
    EXPECT_NEAR(bounds.minX, c.expected.minX, 1e-4f);
    EXPECT_NEAR(bounds.minY, c.expected.minY, 1e-4f);
    EXPECT_NEAR(bounds.maxX, c.expected.maxX, 1e-4f);
    EXPECT_NEAR(bounds.maxY, c.expected.maxY, 1e-4f);
  }
}

TEST_F(SpriteBoundsTest, ParentScaleAndTurnCarryOver) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetLocalScale({2.0f, 2.0f, 1.0f});
  SceneObject& child = parent.CreateChild("child");
  child.SetLocalPosition({1.0f, 0.0f});
  // Turned only after the child was placed, so the child's bounds have to follow. Its offset (1,
  // 0) is doubled to (2, 0) and then turned to (0, 2).
  parent.SetRotation(90.0f);
  SpriteRenderer& renderer = child.AddComponent<SpriteRenderer>(testing::SolidSprite());

  // The child sits two units above the parent, its one-unit sprite doubled and turned.
  const WorldRect bounds = renderer.WorldBounds();
  EXPECT_NEAR(bounds.Center().x, 0.0f, 1e-4f);
  EXPECT_NEAR(bounds.Center().y, 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.Width(), 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.Height(), 2.0f, 1e-4f);
}

TEST_F(SpriteBoundsTest, NoSpriteCoversNothing) {
  SpriteRenderer& renderer = engine.CreateObject("empty").AddComponent<SpriteRenderer>();
  AddCamera();
  // The camera looks at the object's place, so only the lack of a picture can keep the renderer
  // invisible.
  RunFrames(1);
  EXPECT_TRUE(renderer.WorldBounds().IsEmpty());
  EXPECT_FALSE(renderer.IsVisible());
}

}  // namespace
}  // namespace jg
