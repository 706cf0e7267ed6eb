/*
 * Draws text through the offscreen renderer and judges it by the captured pixels, the sizes the
 * renderer reports and the number of rasterisations. One fixture rasterises a string, draws it
 * alone and captures the frame; helpers then reduce the frame to the rows its ink covers, so no
 * reference picture is needed. The other fixture puts world text into a scene, runs whole engine
 * frames and checks when the text is rasterised again and where it lands. A font that cannot be
 * opened is tried separately, with a renderer of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/render/offscreen_renderer.h"
#include "platform/render/world_text.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

constexpr Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct InkRows {
  int lowest;  // counted from the bottom
  int highest;
};

// Rows of the picture with any lit pixel, or nothing for a blank picture.
std::optional<InkRows> InkOf(const Image& frame) {
  // Red alone is tested, which is enough for white on black. Faint edge pixels, at 64 or below, do
  // not count as ink.
  std::optional<InkRows> ink;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (testing::PixelAt(frame, x, y).r > 64) {
        // The first lit pixel sets both ends and later ones only widen them: lit rows 12, 13 and
        // 20 give {12, 20}.
        ink = ink ? InkRows{std::min(ink->lowest, y), std::max(ink->highest, y)} : InkRows{y, y};
      }
    }
  }
  return ink;
}

// Of all lit pixels, the share left of this column.
float InkShareLeftOf(const Image& frame, int column) {
  int left = 0;
  int total = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (testing::PixelAt(frame, x, y).r > 64) {
        ++total;
        left += x < column ? 1 : 0;
      }
    }
  }
  // A blank frame gives -1, outside the range 0 to 1. A share of 0 would let a blank frame pass
  // where no ink is expected left of the column.
  return total == 0 ? -1.0f : static_cast<float>(left) / static_cast<float>(total);
}

class TextRenderingTest : public ::testing::Test {
 protected:
  // The text drawn white on black at its own size in the bottom-left corner.
  std::optional<Image> DrawnAlone(std::string_view text, int pixelSize) {
    const auto texture = renderer.RenderText(text, pixelSize, kOpaqueWhite);
    if (!texture) {
      return std::nullopt;
    }
    renderer.BeginFrame(kOpaqueBlack);
    renderer.DrawTexture(*texture,
                         {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                         0.0f, kOpaqueWhite);
    Image frame;
    renderer.Capture(frame);
    return frame;
  }

  // Declared before the renderer, so it is built first and destroyed last and is there for the
  // renderer's whole life.
  testing::LogCapture log;
  OffscreenRenderer renderer{200, 100};
};

TEST_F(TextRenderingTest, SuperscriptDigitsHaveRealGlyphsSittingHigh) {
  const std::optional<Image> plain = DrawnAlone("5", 64);
  ASSERT_TRUE(plain);
  const std::optional<InkRows> plainInk = InkOf(*plain);
  ASSERT_TRUE(plainInk);
  // Top row minus bottom row, taken the same way for the superscripts below. If the plain digit
  // lit rows 10 to 58, the height would be 48, and a superscript would have to start above row 26
  // and span less than 36.
  const int plainHeight = plainInk->highest - plainInk->lowest;

  for (const char* digit : {"¹", "²", "⁴", "⁵", "⁸"}) {
    SCOPED_TRACE(digit);
    const std::optional<Image> frame = DrawnAlone(digit, 64);
    ASSERT_TRUE(frame);
    const std::optional<InkRows> ink = InkOf(*frame);
    ASSERT_TRUE(ink) << "no visible pixels";
    // A missing glyph would be a box from the baseline up; a superscript starts well above it and is
    // smaller than a full digit.
    EXPECT_GT(ink->lowest, plainInk->lowest + plainHeight / 3);
    EXPECT_LT(ink->highest - ink->lowest, plainHeight * 3 / 4);
  }
}

TEST_F(TextRenderingTest, MeasureMatchesTheRasterisedSize) {
  for (const char* text : {"Hi", "Distance 1234 m", "10⁵"}) {
    SCOPED_TRACE(text);
    // Measuring and rasterising must agree to the pixel, so the comparison allows no tolerance.
    const Vector2 measured = renderer.MeasureText(text, 24);
    const auto texture = renderer.RenderText(text, 24, kOpaqueWhite);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(measured.x, static_cast<float>(texture->Width()));
    EXPECT_EQ(measured.y, static_cast<float>(texture->Height()));
  }
  // Agreement alone would also hold if both gave a constant size, so width must grow with the text
  // and height with the font size.
  EXPECT_GT(renderer.MeasureText("wider text", 24).x, renderer.MeasureText("wide", 24).x);
  EXPECT_GT(renderer.MeasureText("wide", 48).y, renderer.MeasureText("wide", 24).y);
  EXPECT_EQ(renderer.MeasureText("", 24).x, 0.0f);
  EXPECT_EQ(renderer.RenderText("", 24, kOpaqueWhite), nullptr);
}

TEST(MissingFontTest, TextDrawsNothingAndTheLogSaysWhyOnce) {
  testing::LogCapture log;
  OffscreenRenderer renderer(32, 32, "/nonexistent/font.ttf");

  EXPECT_EQ(renderer.RenderText("score", 20, kOpaqueWhite), nullptr);
  EXPECT_EQ(renderer.RenderText("score", 20, kOpaqueWhite), nullptr);
  EXPECT_EQ(renderer.MeasureText("score", 20).x, 0.0f);

  const auto fontErrors = std::count_if(log.entries.begin(), log.entries.end(), [](const testing::LogEntry& entry) {
    return entry.level == LogLevel::Error && entry.message.find("/nonexistent/font.ttf") != std::string::npos;
  });
  // Three calls needed the font, yet one error names its path; a text drawn in every frame would
  // otherwise flood the log.
  EXPECT_EQ(fontErrors, 1);
}

// ------------------------------------------------------------------------------------------ world text

class WorldTextTest : public testing::RenderTest {
 protected:
  // The body runs after the members are built, so the renderer handed over here already exists.
  WorldTextTest() { system.SetRenderer(&renderer); }

  WorldText& AddText(const std::string& text, float fontSize) {
    return engine.CreateObject("label").AddComponent<WorldText>(text, fontSize);
  }

  OffscreenRenderer renderer{kScreenWidth, kScreenHeight};  // 16 pixels per unit at orthographic size 5
};

TEST_F(WorldTextTest, UnchangedTextIsRasterisedOnceHoweverManyFrames) {
  AddCamera();
  WorldText& label = AddText("Score 100", 1.0f);
  RunFrames(60);
  EXPECT_EQ(label.RasterCount(), 1);

  label.SetTint({1.0f, 0.5f, 0.0f, 0.5f});
  label.Object().SetPosition({0.5f, 1.0f});
  RunFrames(10);
  EXPECT_EQ(label.RasterCount(), 1) << "colour and position are applied when drawing";
  EXPECT_EQ(renderer.TextRasterisations(), 1);

  label.text = "Score 200";
  RunFrames(10);
  EXPECT_EQ(label.RasterCount(), 2);
}

TEST_F(WorldTextTest, PixelSizeFollowsTheCameraZoom) {
  Camera& camera = *AddCamera().GetComponent<Camera>();
  WorldText& label = AddText("Zoom", 1.0f);
  RunFrames(1);
  const float wideWidth = label.WorldBounds().Width();
  EXPECT_FLOAT_EQ(wideWidth, renderer.MeasureText("Zoom", 16).x / 16.0f) << "bounds are the drawn size";

  camera.orthographicSize = 2.5f;  // 32 pixels per unit
  RunFrames(3);
  // Three frames ran, but the new zoom costs one more rasterisation, not one per frame.
  EXPECT_EQ(label.RasterCount(), 2);
  EXPECT_FLOAT_EQ(label.WorldBounds().Width(), renderer.MeasureText("Zoom", 32).x / 32.0f);
}

TEST_F(WorldTextTest, AlignmentPutsTheAnchorAtTheStartMiddleOrEnd) {
  AddCamera();
  // Four equal letters spread their ink evenly, so a centred line has about half of it on each
  // side of the anchor.
  WorldText& label = AddText("MMMM", 1.0f);
  struct Case {
    WorldText::Alignment alignment;
    float centerX;          // the line's centre from the anchor, in widths
    float inkLeftOfAnchor;  // share of lit pixels left of the anchor
  };
  const Case cases[] = {{WorldText::Alignment::Left, 0.5f, 0.0f},
                        {WorldText::Alignment::Center, 0.0f, 0.5f},
                        {WorldText::Alignment::Right, -0.5f, 1.0f}};
  for (const Case& c : cases) {
    label.alignment = c.alignment;
    RunFrames(1);
    const WorldRect bounds = label.WorldBounds();
    EXPECT_NEAR(bounds.Center().x, c.centerX * bounds.Width(), 1e-4f);
    EXPECT_NEAR(bounds.Center().y, 0.0f, 1e-4f);

    Image frame;
    ASSERT_TRUE(renderer.Capture(frame));
    // The anchor, at the world origin, is the screen's middle column.
    EXPECT_NEAR(InkShareLeftOf(frame, kScreenWidth / 2), c.inkLeftOfAnchor, 0.1f);
  }
}

}  // namespace
}  // namespace jg
