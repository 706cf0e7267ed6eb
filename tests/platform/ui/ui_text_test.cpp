/*
 * Checks how text is split into lines and how a text component turns those lines into texture
 * draws. The first tests call WrapWords directly with a recording renderer whose byte widths are
 * fixed, so expected widths are plain arithmetic. The later ones put a UIText in a 400 × 200 box,
 * draw a frame, and read back the component's lines and the renderer's Texture calls. Every change
 * to text, rect or settings is followed by a DrawFrame before results are read, and the renderer's
 * running counters show what was redone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_text.h"
#include "platform/ui/word_wrap.h"
#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

using testing::CallKind;
using ::testing::ElementsAre;
using testing::RectNear;
using Lines = std::vector<std::string>;

// The recording renderer measures 10 px per byte at pixel size 20.
constexpr int kPixelSize = 20;

TEST(WordWrapTest, BreaksAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    float width;
    Lines lines;
  };
  // "one two" is 7 bytes, 70 px, and fits in 75; adding " three" needs 130, so the break falls
  // there. With width 0 no word fits, yet each still gets a line instead of being dropped.
  const Case cases[] = {
      {"", 100, {}},
      {"hello", 100, {"hello"}},
      {"one two three", 75, {"one two", "three"}},
      {"ab cd", 50, {"ab cd"}},  // exactly as wide as allowed
      {"ab cd", 49, {"ab", "cd"}},
      {"a unbreakableword b", 50, {"a", "unbreakableword", "b"}},  // a long word keeps a line of its own
      {"top\n\nbottom", 1000, {"top", "", "bottom"}},              // newlines always break, blank lines stay
      {"a   b ", 1000, {"a b"}},                                   // runs of spaces count once
      {"x y z", 0, {"x", "y", "z"}},
  };
  testing::RecordingRenderer renderer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines lines;
    const std::size_t count = WrapWords(c.text, c.width, renderer, kPixelSize, lines);
    // The vector may be longer than the result, so only the first count entries are compared.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count)), c.lines);
  }
}

TEST(WordWrapTest, ReusesLeftoverLinesWithoutCountingThem) {
  testing::RecordingRenderer renderer;
  // Three stale entries meet a single new line. Entry 0 is overwritten and the tail is left
  // unchecked, so a caller must go by the returned count and not by lines.size().
  Lines lines{"old one", "old two", "old three"};
  ASSERT_EQ(WrapWords("new", 100, renderer, kPixelSize, lines), 1u);
  EXPECT_EQ(lines[0], "new");
}

class UITextTest : public testing::UITest {
 protected:
  // A 400 × 200 reference-unit box spanning 100..500 × 100..300.
  UIText& MakeText(const std::string& text, float fontSize = 40) {
    return Place(*canvas, "label", {300, 200}, {400, 200}).AddComponent<UIText>(text, fontSize);
  }
  std::vector<testing::DrawCall> TextDraws() const { return renderer.CallsOf(CallKind::Texture); }
};

TEST_F(UITextTest, AlignsItsLinesInsideTheRect) {
  // "abcd" at 40 px measures 80 × 40.
  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    ScreenRect line;
  };
  // y grows upwards. The box's top is at 300, so a 40 px line at the top starts at 300 - 40 = 260,
  // and one in the middle at 200 - 20 = 180. On the right, x is 500 - 80 = 420.
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, {100, 260, 80, 40}},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, {260, 180, 80, 40}},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, {420, 100, 80, 40}},
      {HorizontalAlignment::Left, VerticalAlignment::Bottom, {100, 100, 80, 40}},
  };
  UIText& text = MakeText("abcd");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.horizontal) << "/" << static_cast<int>(c.vertical));
    text.SetAlignment(c.horizontal, c.vertical);
    DrawFrame();
    // One draw after each of the four frames means the record holds the latest frame only.
    ASSERT_EQ(TextDraws().size(), 1u);
    EXPECT_THAT(TextDraws()[0].rect, RectNear(c.line));
  }
}

TEST_F(UITextTest, WrapsWithinTheRectWidthAndStacksLinesDownwards) {
  // At 40 px each byte is 20 px wide: the 400 px box holds 20 bytes a line.
  UIText& text = MakeText("the quick brown fox jumps over the lazy dog");
  text.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Top);
  DrawFrame();
  // "the quick brown fox" is 19 bytes, 380 px; " jumps" would make it 25 bytes, past the limit of
  // 20. Each further line then sits 40 px lower.
  EXPECT_THAT(text.Lines(), ElementsAre("the quick brown fox", "jumps over the lazy", "dog"));
  const auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_THAT(draws[0].rect, RectNear(ScreenRect{100, 260, 380, 40}));
  EXPECT_THAT(draws[1].rect, RectNear(ScreenRect{100, 220, 380, 40}));
  EXPECT_THAT(draws[2].rect, RectNear(ScreenRect{100, 180, 60, 40}));
  EXPECT_EQ(draws[2].Label(), "dog");

  // Half as wide: 10 bytes a line.
  text.Object().GetComponent<RectTransform>()->sizeDelta = {200, 200};
  DrawFrame();
  EXPECT_THAT(text.Lines(), ElementsAre("the quick", "brown fox", "jumps over", "the lazy", "dog"));

  text.SetWordWrap(false);
  DrawFrame();
  // All 43 bytes stay on one line, 860 px wide, although the box is now 200 px.
  EXPECT_THAT(text.Lines(), ElementsAre("the quick brown fox jumps over the lazy dog"));
}

TEST_F(UITextTest, FontSizeIsInReferencePixels) {
  Screen::SetSize(540, 2160);
  MakeText("abc", 40);
  DrawFrame();
  EXPECT_EQ(renderer.lastTextPixelSize, 30) << "40 reference pixels at a canvas scale of 0.75";
}

TEST_F(UITextTest, UnchangedTextIsRasterisedOnlyOnce) {
  UIText& text = MakeText("first line\nsecond line");
  DrawFrame();
  // Layout itself measures, so the baseline is taken after the first frame; the hundred idle
  // frames must add nothing to it.
  const int measuredForLayout = renderer.textsMeasured;
  for (int frame = 0; frame < 100; ++frame) {
    RunFrames(1);
    DrawFrame();
  }
  EXPECT_EQ(renderer.textsRendered, 2) << "one texture per line, made once";
  EXPECT_EQ(renderer.textsMeasured, measuredForLayout) << "nor laid out again";
  EXPECT_EQ(TextDraws().size(), 2u);

  text.SetText("first line\nchanged line");
  DrawFrame();
  EXPECT_EQ(renderer.textsRendered, 3) << "only the changed line is rasterised again";

  // Fading and popping in by scale reuse the textures as they are.
  text.SetTint({1, 0, 0, 0.5f});
  text.Object().SetLocalScale({0.5f, 0.5f, 1});
  DrawFrame();
  EXPECT_EQ(renderer.textsRendered, 3);
  const auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[1].rect.width, 12 * 20 * 0.5f) << "'changed line' drawn at half size";
  EXPECT_FLOAT_EQ(draws[1].color.a, 0.5f);
}

TEST_F(UITextTest, ShrinkToFitKeepsEveryLineOnOneLineInsideTheRect) {
  // The box is 400 px wide; at 40 px a byte is 20 px wide, so 20 bytes fit at full size.
  struct Case {
    const char* text;
    int pixelSize;
    Lines lines;
  };
  // A byte is half the pixel size wide and the longest line decides. For 40 bytes, 400 / 40 = 10
  // px a byte gives size 20. For 29 bytes, size 28 would need 406 px, so 27 is taken. In the last
  // case 32 bytes at 25 px fill exactly 400, and "one" shares that size.
  const Case cases[] = {
      {"short", 40, {"short"}},
      {"exactly twenty bytes", 40, {"exactly twenty bytes"}},
      {"forty bytes that would wrap at full size", 20, {"forty bytes that would wrap at full size"}},
      {"123.46K EVO and a little more", 27, {"123.46K EVO and a little more"}},  // 29 bytes: 27 px gives 391.5
      {"one\nline that is longer than the box", 25, {"one", "line that is longer than the box"}},
  };
  UIText& text = MakeText("");
  text.SetShrinkToFit(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text.SetText(c.text);
    DrawFrame();
    EXPECT_EQ(Lines(text.Lines().begin(), text.Lines().end()), c.lines);
    EXPECT_EQ(text.DrawnPixelSize(), c.pixelSize);
    for (const testing::DrawCall& draw : TextDraws()) {
      EXPECT_LE(draw.rect.width, 400.0f) << draw.Label();
      EXPECT_GE(draw.rect.x, 100.0f) << draw.Label();
    }
  }
  // The same component was last drawn at 25 px, so this also shows that the reduced size does not
  // stick.
  text.SetShrinkToFit(false);
  text.SetText("forty bytes that would wrap at full size");
  DrawFrame();
  EXPECT_EQ(text.DrawnPixelSize(), 40);
  EXPECT_GT(text.Lines().size(), 1u) << "without it the text wraps as before";
}

}  // namespace
}  // namespace jg
