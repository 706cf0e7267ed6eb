/*
 * Builds small trees of boxes under one or more canvases and checks which objects a screen point
 * hits, and in what order. HitsAt asks the current event system for a raycast and turns the result
 * into names, so each expected list runs from the topmost object down to the lowest. A child's
 * centre is measured from its parent's bottom-left corner, so absolute positions add up along the
 * tree. The elements overlap on purpose: a wrong order, a missed clip or a stale object then shows
 * up as a different list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

using Names = std::vector<std::string>;

class HitTestTest : public testing::UITest {
 protected:
  // HitsAt dereferences EventSystem::Current() without a null check, so an event system has to
  // exist before the first probe.
  HitTestTest() { AddEventSystem(); }
};

TEST_F(HitTestTest, LaterSiblingsAndChildrenLieOnTop) {
  SceneObject& back = Box(*canvas, "back", {300, 300}, {200, 200});  // 200..400
  Box(back, "backChild", {100, 100}, {50, 50});                      // back's middle: 275..325
  Box(*canvas, "front", {400, 300}, {200, 200});                     // 300..500

  struct Probe {
    Vector2 point;
    Names hits;
  };
  // At x 310 the point lies in back (200..400), backChild (275..325) and front (300..500). front
  // comes first because it is the later sibling, and backChild precedes its own parent.
  const Probe probes[] = {
      {{310, 300}, {"front", "backChild", "back"}},
      {{250, 300}, {"back"}},
      {{450, 300}, {"front"}},
      {{600, 300}, {}},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(::testing::Message() << "at " << probe.point.x << "," << probe.point.y);
    EXPECT_EQ(HitsAt(probe.point), probe.hits);
  }
}

// high is created before low, so going by creation order alone would put onLow first.
TEST_F(HitTestTest, HigherSortingOrderCanvasLiesOnTopWhateverTheCreationOrder) {
  SceneObject& high = AddCanvas(engine, "high", 10);
  SceneObject& low = AddCanvas(engine, "low", 5);
  Box(high, "onHigh", {500, 500}, {100, 100});
  Box(low, "onLow", {500, 500}, {100, 100});
  Box(*canvas, "onDefault", {500, 500}, {100, 100});

  EXPECT_EQ(HitsAt({500, 500}), (Names{"onHigh", "onLow", "onDefault"}));

  // No frame runs between this change and the next probe, so the raycast has to use the new order
  // straight away: 20 now beats 10.
  low.GetComponent<Canvas>()->sortingOrder = 20;
  EXPECT_EQ(HitsAt({500, 500}), (Names{"onLow", "onHigh", "onDefault"}));
}

TEST_F(HitTestTest, OnlyActiveEnabledRaycastTargetsAreHit) {
  struct Case {
    const char* name;
    // Applied after the tree is built and before the probe, so each case differs from the first
    // one by a single change.
    std::function<void(SceneObject& panel, SceneObject& item)> change;
    Names hits;
  };
  const Case cases[] = {
      {"all hittable", [](SceneObject&, SceneObject&) {}, {"item", "panel", "background"}},
      {"raycast target off",
       [](SceneObject&, SceneObject& item) { item.GetComponent<UIImage>()->raycastTarget = false; },
       {"panel", "background"}},
      {"a parent that is no target still lets its child be hit",
       [](SceneObject& panel, SceneObject&) { panel.GetComponent<UIImage>()->raycastTarget = false; },
       {"item", "background"}},
      {"image disabled",
       [](SceneObject&, SceneObject& item) { item.GetComponent<UIImage>()->SetEnabled(false); },
       {"panel", "background"}},
      {"object inactive", [](SceneObject&, SceneObject& item) { item.SetActive(false); }, {"panel", "background"}},
      {"parent inactive", [](SceneObject& panel, SceneObject&) { panel.SetActive(false); }, {"background"}},
      {"parent scaled to nothing",
       [](SceneObject& panel, SceneObject&) {
         // With the centre as pivot, the panel and its item shrink onto (500, 500), exactly the
         // probed point. A rect without area must not count as hit even there.
         panel.SetLocalScale({0, 0, 1});
       },
       {"background"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& root = engine.CreateObject(std::string("canvas for ") + c.name);
    root.AddComponent<Canvas>();
    Box(root, "background", {540, 960}, {1080, 1920});
    SceneObject& panel = Box(root, "panel", {500, 500}, {300, 300});
    // The panel spans 350..650, so the item's centre is 350 + 150 = 500 on both axes and the probe
    // lies in the middle of item, panel and background.
    SceneObject& item = Box(panel, "item", {150, 150}, {100, 100});
    c.change(panel, item);

    EXPECT_EQ(HitsAt({500, 500}), c.hits);
    // The next case puts its boxes at the same place, so this tree has to be gone by then or its
    // names would appear in that case's list too.
    engine.Destroy(root);
    RunFrames(1);
  }
}

TEST_F(HitTestTest, EveryGraphicKindCatchesHits) {
  Place(*canvas, "image", {100, 100}, {100, 100}).AddComponent<UIImage>();
  // No provider is given, so this element has no picture to show; catching hits depends on the
  // graphic being there, not on its content.
  Place(*canvas, "raw", {300, 100}, {100, 100}).AddComponent<UIRawImage>();
  Place(*canvas, "text", {500, 100}, {100, 100}).AddComponent<UIText>("label");
  // A RectTransform alone takes up space but has no graphic, so the point over it gives an empty
  // list.
  Place(*canvas, "bare rect", {700, 100}, {100, 100});

  EXPECT_EQ(HitsAt({100, 100}), Names{"image"});
  EXPECT_EQ(HitsAt({300, 100}), Names{"raw"});
  EXPECT_EQ(HitsAt({500, 100}), Names{"text"});
  EXPECT_EQ(HitsAt({700, 100}), Names{});
}

TEST_F(HitTestTest, MasksClipHitsOfTheirDescendants) {
  // Panel 400..600 on both axes; insets left 20, bottom 30, right 40, top 50 leave 420..560 × 430..550.
  SceneObject& panel = Box(*canvas, "panel", {500, 500}, {200, 200});
  panel.AddComponent<RectMask>().SetPadding(20, 30, 40, 50);
  // Spans 400 + 100 ± 300, which is 200..800, so it reaches past the panel on all four sides and
  // only the mask can keep it from being hit there.
  SceneObject& content = Box(panel, "content", {100, 100}, {600, 600});  // far larger than the panel
  // A second mask inside: 450..650 × 450..650, so together they leave 450..560 × 450..550.
  SceneObject& inner = Box(content, "inner", {350, 350}, {200, 200});
  inner.AddComponent<RectMask>();
  // Spans 350..750 and so covers the first five probe points. Where it is absent from their lists,
  // a mask removed it.
  Box(inner, "innerContent", {100, 100}, {400, 400});

  struct Probe {
    const char* where;
    Vector2 point;
    Names hits;
  };
  // The panel stays in the lists for its own insets because a mask clips descendants, not the
  // graphic on the mask's own object. At (580, 500) the inner mask alone would let the point
  // through, but the outer one ends at 560, so nested masks have to be combined.
  const Probe probes[] = {
      {"inside both masks", {500, 500}, {"innerContent", "inner", "content", "panel"}},
      {"inside the outer mask only", {430, 440}, {"content", "panel"}},
      {"in the left inset", {410, 500}, {"panel"}},
      {"in the top inset", {500, 580}, {"panel"}},
      {"inside the inner mask but past the outer's right inset", {580, 500}, {"panel"}},
      {"outside the panel where the content reaches", {700, 700}, {}},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.where);
    EXPECT_EQ(HitsAt(probe.point), probe.hits);
  }

  panel.GetComponent<RectMask>()->SetEnabled(false);
  // innerContent reaches 750 and would cover this point, but the inner mask is still enabled and
  // ends at 650, so content is the only hit.
  EXPECT_EQ(HitsAt({700, 700}), (Names{"content"})) << "a disabled mask clips nothing";
}

// The nested canvas sits inside the outer canvas's tree, so a walk that did not stop there would
// report underneath a second time. Its order of -1 also puts it below its own parent canvas.
TEST_F(HitTestTest, ANestedCanvasIsHitOnceByItsOwnOrder) {
  SceneObject& nested = canvas->CreateChild("nested");
  nested.AddComponent<Canvas>().sortingOrder = -1;
  Box(nested, "underneath", {500, 500}, {100, 100});
  Box(*canvas, "outer", {500, 500}, {100, 100});

  EXPECT_EQ(HitsAt({500, 500}), (Names{"outer", "underneath"}));
}

// The event system enabled last becomes the current one, and disabling it hands the role back to
// the one before. Deactivating the owning object counts as disabling.
TEST_F(HitTestTest, CurrentEventSystemFollowsEnabling) {
  EventSystem* first = EventSystem::Current();
  ASSERT_NE(first, nullptr);
  EventSystem& second = engine.CreateObject("second").AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::Current(), &second);

  second.SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), first);
  first->Object().SetActive(false);
  // second is still disabled, so nothing is left to fall back on. HitsAt must not be called from
  // here on.
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

}  // namespace
}  // namespace jg
