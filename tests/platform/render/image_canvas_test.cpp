/*
 * Paints shapes, gradients and single pixels onto small canvases and compares the result with
 * areas and colours worked out by hand. Each test makes its own canvas, paints it and reads it
 * back through PixelAt, whose y runs upward, while Pixels() gives the stored image with its rows
 * from the top. TotalAlpha turns a canvas into one number for the checks on area and clipping;
 * ExpectColorNear compares colours channel by channel within a tolerance.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/render/image_canvas.h"

namespace jg {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// With opaque paint on an empty canvas a pixel's alpha is the fraction of it that is covered, so
// the sum is the painted area in pixels: about 1256.6 for a circle of radius 20.
float TotalAlpha(const ImageCanvas& canvas) {
  float total = 0.0f;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      total += canvas.PixelAt(x, y).a;
    }
  }
  return total;
}

void ExpectColorNear(Color actual, Color expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ImageCanvasTest, ShapesCoverTheirAreaWithSoftEdges) {
  struct Case {
    const char* name;
    void (*paint)(ImageCanvas&);
    float area;
  };
  // The rounded rectangle is 48 x 30 less what its corners lose: four 10 x 10 squares keep one
  // whole circle between them, so (4 - pi) * 100, about 85.8, goes and 1354.2 is left.
  const Case cases[] = {
      {"circle",
       [](ImageCanvas& c) {
         c.FillCircle({32.0f, 32.0f}, 20.0f, kRed);
       },
       kPi * 20.0f * 20.0f},
      {"ellipse",
       [](ImageCanvas& c) {
         c.FillEllipse({32.0f, 32.0f}, {28.0f, 12.0f}, kRed);
       },
       kPi * 28.0f * 12.0f},
      {"rounded rectangle",
       [](ImageCanvas& c) {
         c.FillRoundedRect({8.0f, 16.0f, 48.0f, 30.0f}, 10.0f, kRed);
       },
       48.0f * 30.0f - (4.0f - kPi) * 100.0f},
      {"off-centre circle",
       [](ImageCanvas& c) {
         c.FillCircle({20.3f, 40.7f}, 9.5f, kRed);
       },
       kPi * 9.5f * 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageCanvas canvas(64, 64);
    c.paint(canvas);
    EXPECT_NEAR(TotalAlpha(canvas), c.area, c.area * 0.01f);
  }
}

TEST(ImageCanvasTest, CircleEdgesAreAntialiased) {
  ImageCanvas canvas(64, 64);
  canvas.FillCircle({32.0f, 32.0f}, 20.0f, kRed);
  ExpectColorNear(canvas.PixelAt(32, 32), kRed);
  EXPECT_EQ(canvas.PixelAt(2, 2).a, 0.0f);
  int partial = 0;
  for (int x = 0; x < 64; ++x) {
    const float alpha = canvas.PixelAt(x, 32).a;
    partial += (alpha > 0.0f && alpha < 1.0f) ? 1 : 0;
  }
  EXPECT_GE(partial, 2) << "one soft pixel at each end of the middle row";
}

TEST(ImageCanvasTest, RoundedCornersAreCutAndSidesAreFull) {
  ImageCanvas canvas(40, 20);
  canvas.FillRoundedRect({0.0f, 0.0f, 40.0f, 20.0f}, 8.0f, kRed);
  // The pixel's centre (0.5, 0.5) lies 10.6 from the corner circle's centre (8, 8), too far past
  // the radius of 8 for a soft edge to reach it.
  EXPECT_EQ(canvas.PixelAt(0, 0).a, 0.0f);
  EXPECT_EQ(canvas.PixelAt(39, 19).a, 0.0f);
  EXPECT_EQ(canvas.PixelAt(20, 0).a, 1.0f);
  EXPECT_EQ(canvas.PixelAt(0, 10).a, 1.0f);
}

TEST(ImageCanvasTest, GradientRunsFromBottomToTopWithYUp) {
  ImageCanvas canvas(4, 100);
  canvas.FillVerticalGradient({0.0f, 0.0f, 4.0f, 100.0f}, kRed, kBlue);
  ExpectColorNear(canvas.PixelAt(1, 0), kRed);
  ExpectColorNear(canvas.PixelAt(1, 99), kBlue);
  // Row 49 has its centre at 49.5 of 100, a mix of 0.495, which the tolerance of 0.01 accepts as
  // half.
  ExpectColorNear(canvas.PixelAt(1, 49), {0.5f, 0.0f, 0.5f, 1.0f});
  // y up: the bottom row is the last one stored.
  EXPECT_GT(canvas.Pixels().Pixel(1, 99)[0], 250);
}

TEST(ImageCanvasTest, BlendingIsStraightAlphaOver) {
  struct Case {
    const char* name;
    Color below;
    Color painted;
    float coverage;
    Color expected;
  };
  // Half over half by hand: alpha is 0.5 + 0.5 * 0.5 = 0.75, red 0.5 / 0.75 = 2/3, blue 0.25 /
  // 0.75 = 1/3.
  const Case cases[] = {
      {"half red over blue", kBlue, {1.0f, 0.0f, 0.0f, 0.5f}, 1.0f, {0.5f, 0.0f, 0.5f, 1.0f}},
      // Over nothing the colour stays pure; only its alpha drops. Premultiplying would darken it.
      {"half red over nothing", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.5f}, 1.0f, {1.0f, 0.0f, 0.0f, 0.5f}},
      {"coverage scales alpha", kBlue, kRed, 0.25f, {0.25f, 0.0f, 0.75f, 1.0f}},
      {"half over half",
       {0.0f, 0.0f, 1.0f, 0.5f},
       {1.0f, 0.0f, 0.0f, 0.5f},
       1.0f,
       {2.0f / 3.0f, 0.0f, 1.0f / 3.0f, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageCanvas canvas(1, 1);
    canvas.Fill(c.below);
    canvas.BlendPixel(0, 0, c.painted, c.coverage);
    ExpectColorNear(canvas.PixelAt(0, 0), c.expected);
  }
}

TEST(ImageCanvasTest, ShapesReachingOffTheCanvasAreClipped) {
  ImageCanvas canvas(10, 10);
  canvas.FillCircle({0.0f, 0.0f}, 30.0f, kRed);
  canvas.BlendPixel(-1, 5, kRed);
  canvas.BlendPixel(10, 5, kRed);
  // The far corner (10, 10) is 14.1 from the circle's centre, well inside its radius of 30, so all
  // 10 x 10 pixels are full.
  EXPECT_NEAR(TotalAlpha(canvas), 100.0f, 0.01f);
}

}  // namespace
}  // namespace jg
