/*
 * Draws whole frames into the recording renderer and checks the calls that come out: their order,
 * kind, rectangle, texture and tint. DrawFrame empties the call list before drawing, so each check
 * sees a single frame, while the renderer's counters keep running across frames. Elements without
 * a sprite come out as fills, which makes plain boxes handy markers for order and clipping.
 * Screen::SetSize has to come before the frame whose pixels are compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_raw_image.h"
#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

using testing::CallKind;
using testing::ColorNear;
using ::testing::ElementsAre;
using testing::RectNear;

class UIDrawTest : public testing::UITest {
 protected:
  // Takes the expected rectangle from the layout itself, so tests using it check order and
  // clipping, not the layout arithmetic.
  static ScreenRect RectOf(const SceneObject& object) { return object.GetComponent<RectTransform>()->ScreenRect(); }
  // A fill carries no name, so boxes are told apart by their rectangles; give boxes in one test
  // different places or sizes.
  std::vector<ScreenRect> FilledRects() const {
    std::vector<ScreenRect> rects;
    for (const testing::DrawCall& call : renderer.CallsOf(CallKind::Fill)) rects.push_back(call.rect);
    return rects;
  }
};

// The canvas with order 3 is created before the one with -3, so creation order would give the
// wrong result. firstChild is expected before second, which tells a depth-first walk from one that
// goes level by level.
TEST_F(UIDrawTest, DrawsCanvasesBySortingOrderThenDepthFirstInChildOrder) {
  SceneObject& top = AddCanvas(engine, "top", 3);
  SceneObject& topItem = Box(top, "topItem", {100, 100}, {10, 10});
  SceneObject& first = Box(*canvas, "first", {200, 200}, {100, 100});
  SceneObject& firstChild = Box(first, "firstChild", {50, 50}, {20, 20});
  SceneObject& second = Box(*canvas, "second", {400, 400}, {100, 100});
  SceneObject& bottom = AddCanvas(engine, "bottom", -3);
  SceneObject& bottomItem = Box(bottom, "bottomItem", {600, 600}, {10, 10});

  DrawFrame();
  EXPECT_THAT(FilledRects(),
              ElementsAre(RectNear(RectOf(bottomItem)), RectNear(RectOf(first)), RectNear(RectOf(firstChild)),
                          RectNear(RectOf(second)), RectNear(RectOf(topItem))));
}

TEST_F(UIDrawTest, HiddenElementsAreNotDrawnButTheirChildrenMayBe) {
  SceneObject& panel = Box(*canvas, "panel", {300, 300}, {200, 200});
  SceneObject& child = Box(panel, "child", {100, 100}, {50, 50});
  SceneObject& hidden = Box(*canvas, "hidden", {700, 700}, {50, 50});
  hidden.SetActive(false);
  // Disabling the image hides only that graphic, so the child is still drawn. Deactivating an
  // object, as done for hidden, takes out the object as a whole.
  panel.GetComponent<UIImage>()->SetEnabled(false);

  DrawFrame();
  EXPECT_THAT(FilledRects(), ElementsAre(RectNear(RectOf(child))));

  canvas->GetComponent<Canvas>()->SetEnabled(false);
  DrawFrame();
  EXPECT_TRUE(renderer.calls.empty()) << "a disabled canvas draws nothing";
}

TEST_F(UIDrawTest, ImagesStretchTheirSpriteOrFillWithTheirColour) {
  // Four bytes per pixel. The picture is 2:1 and its element 3:1, so the expected 300 × 100 shows
  // that it is stretched without keeping its proportions.
  auto pixels = std::make_shared<Image>(Image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)});
  auto sprite = std::make_shared<const Sprite>(pixels);
  const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
  SceneObject& pictured = Place(*canvas, "pictured", {200, 200}, {300, 100});
  pictured.AddComponent<UIImage>(sprite, tint);
  Box(*canvas, "plain", {600, 600}, {100, 100}, tint);

  // The first frames stretch the picture; once the size has settled it draws a copy at that size.
  for (int frame = 0; frame < 2; ++frame) {
    DrawFrame();
    ASSERT_EQ(renderer.calls.size(), 2u);
    // TextureFor has to hand back the texture it already made. A new one for each call would fail
    // this address comparison and the count of two below.
    EXPECT_EQ(renderer.calls[0].texture, &sprite->TextureFor(renderer));
  }
  for (int frame = 0; frame < 3; ++frame) {
    DrawFrame();
    // Has to be an assertion that stops the test, because the lines after it index into the list.
    ASSERT_EQ(renderer.calls.size(), 2u);
    const testing::DrawCall& textured = renderer.calls[0];
    EXPECT_EQ(textured.kind, CallKind::Texture);
    ASSERT_NE(textured.texture, nullptr);
    EXPECT_EQ(textured.texture->Width(), 300);
    EXPECT_EQ(textured.texture->Height(), 100);
    EXPECT_THAT(textured.rect, RectNear(ScreenRect{50, 150, 300, 100}));
    EXPECT_THAT(textured.color, ColorNear(tint));
  }
  // Five frames were drawn by now, so a copy made anew in each of the last three would push the
  // count past two.
  EXPECT_EQ(renderer.texturesCreated, 2) << "the sprite's texture and its copy, each made once";

  EXPECT_EQ(renderer.calls[1].kind, CallKind::Fill);
  EXPECT_THAT(renderer.calls[1].color, ColorNear(tint));
}

TEST_F(UIDrawTest, RawImageShowsWhatItsProviderHasNow) {
  std::shared_ptr<Texture> cameraPicture;
  // The provider refers to the local pointer, so assigning a texture later is enough for the next
  // frame to show it. It returns a pointer without ownership: cameraPicture keeps the texture
  // alive, and no frame may be drawn once the test body has ended.
  Place(*canvas, "view", {540, 960}, {1080, 1920}).AddComponent<UIRawImage>([&cameraPicture](Renderer&) {
    return cameraPicture.get();
  });

  DrawFrame();
  EXPECT_TRUE(renderer.calls.empty()) << "no texture yet, nothing drawn";

  cameraPicture = renderer.CreateTarget(64, 64);
  DrawFrame();
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].texture, cameraPicture.get());
  EXPECT_THAT(renderer.calls[0].rect, RectNear(ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(UIDrawTest, MasksClipTheirDescendantsToTheirInsetRect) {
  // On the tall screen one reference unit is 0.75 px, insets included.
  Screen::SetSize(540, 2160);
  SceneObject& panel = Box(*canvas, "panel", {400, 400}, {400, 400});  // 200..600 reference
  panel.AddComponent<RectMask>().SetPadding(10, 20, 30, 40);
  // Spans 0..800 and sticks out of the mask on all sides. It still overlaps the mask, so it is
  // drawn and left to the clip, not culled.
  SceneObject& list = Box(panel, "list", {200, 200}, {800, 800});
  SceneObject& inner = Box(list, "inner", {400, 400}, {100, 100});
  inner.AddComponent<RectMask>();
  Box(inner, "innerItem", {50, 50}, {20, 20});
  // If this were not culled, another fill would appear between the two pops at the end of the
  // sequence.
  Box(panel, "farAway", {5000, 5000}, {20, 20});  // wholly outside the mask: culled

  DrawFrame();
  // In order: panel, outer clip, list, inner, inner clip, innerItem, then both clips closed. Each
  // mask's own image comes before its push, and every push needs its pop or later elements would
  // stay clipped.
  EXPECT_THAT(renderer.Kinds(), ElementsAre(CallKind::Fill, CallKind::PushClip, CallKind::Fill, CallKind::Fill,
                                            CallKind::PushClip, CallKind::Fill, CallKind::PopClip, CallKind::PopClip));
  const auto clips = renderer.CallsOf(CallKind::PushClip);
  ASSERT_EQ(clips.size(), 2u);
  // Reference 210..570 × 220..560, in pixels × 0.75.
  EXPECT_THAT(clips[0].rect, RectNear(ScreenRect{157.5f, 165, 270, 255}));
  // inner spans 350..450 and lies wholly within the outer clip, so with no padding its clip is
  // simply its own rectangle.
  EXPECT_THAT(clips[1].rect, RectNear(RectOf(inner)));
  EXPECT_THAT(renderer.calls[0].rect, RectNear(RectOf(panel))) << "the mask's own image is drawn unclipped";
}

}  // namespace
}  // namespace jg
