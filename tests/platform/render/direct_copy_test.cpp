// Pictures the offscreen backend lays onto its surface itself: the same pixels, to the bit, as SDL's
// software blitter gives for the same draws.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/pixel_blend.h"
#include "platform/render/sdl_handles.h"

namespace jg {
namespace {

// Pixels of every alpha, 0 and 255 among them, in random colours.
std::vector<std::uint32_t> MixedPixels(std::size_t count, std::uint64_t seed) {
  RandomGenerator random(seed);
  std::vector<std::uint32_t> pixels(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto alpha = static_cast<std::uint32_t>(i % 300 < 256 ? i % 300 : (i % 2 == 0 ? 0 : 255));
    const auto colour = static_cast<std::uint32_t>(random.Range(0, 1 << 24));
    pixels[i] = (alpha << 24) | colour;
  }
  return pixels;
}

// Every test runs on the eight-at-a-time path, where the processor has it, and on the narrower one.
class PixelPathTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !WidePixelPathsAvailable()) {
      GTEST_SKIP() << "the processor has no eight-at-a-time path";
    }
    UseWidePixelPaths(GetParam());
  }
  void TearDown() override { UseWidePixelPaths(true); }
};

std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; }

SdlSurfacePtr SurfaceOf(std::vector<std::uint32_t>& pixels, int width, int height) {
  return SdlSurfacePtr(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
}

using PixelBlendTest = PixelPathTest;

TEST_P(PixelBlendTest, BlendsEveryAlphaAsSdlDoes) {
  // An odd width: every row ends in pixels too few for a whole group.
  constexpr int kWidth = 509;
  constexpr int kHeight = 300;
  std::vector<std::uint32_t> source = MixedPixels(kWidth * kHeight, 7);
  std::vector<std::uint32_t> bySdl = MixedPixels(kWidth * kHeight, 8);
  std::vector<std::uint32_t> byUs = bySdl;

  const SdlSurfacePtr from = SurfaceOf(source, kWidth, kHeight);
  const SdlSurfacePtr onto = SurfaceOf(bySdl, kWidth, kHeight);
  ASSERT_TRUE(from && onto);
  SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_BLEND);
  ASSERT_EQ(SDL_BlitSurface(from.get(), nullptr, onto.get(), nullptr), 0);
  for (int row = 0; row < kHeight; ++row) {
    BlendPixelsOver(&source[static_cast<std::size_t>(row) * kWidth], &byUs[static_cast<std::size_t>(row) * kWidth],
                    kWidth);
  }
  for (std::size_t i = 0; i < byUs.size(); ++i) {
    ASSERT_EQ(byUs[i], bySdl[i]) << "pixel " << i << ", source " << std::hex << source[i];
  }
}

// SDL's scaling blitter, asked for by a stretch to a size that picks every source pixel once.
TEST_P(PixelBlendTest, ScaleBlendsEveryAlphaAsSdlsStretchDoes) {
  constexpr int kWidth = 509;
  constexpr int kHeight = 300;
  std::vector<std::uint32_t> source = MixedPixels(kWidth * kHeight, 9);
  std::vector<std::uint32_t> wide(static_cast<std::size_t>(kWidth) * 2 * kHeight);
  // Halved from the middle of each pair: every second column, from the second on.
  for (std::size_t i = 0; i < source.size(); ++i) wide[(i / kWidth) * kWidth * 2 + (i % kWidth) * 2 + 1] = source[i];
  std::vector<std::uint32_t> bySdl = MixedPixels(kWidth * kHeight, 10);
  std::vector<std::uint32_t> byUs = bySdl;

  const SdlSurfacePtr from = SurfaceOf(wide, kWidth * 2, kHeight);
  const SdlSurfacePtr onto = SurfaceOf(bySdl, kWidth, kHeight);
  ASSERT_TRUE(from && onto);
  SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect all{0, 0, kWidth, kHeight};
  ASSERT_EQ(SDL_BlitScaled(from.get(), nullptr, onto.get(), &all), 0);
  for (int row = 0; row < kHeight; ++row) {
    ScaleBlendPixelsOver(&source[static_cast<std::size_t>(row) * kWidth], &byUs[static_cast<std::size_t>(row) * kWidth],
                         kWidth);
  }
  for (std::size_t i = 0; i < byUs.size(); ++i) {
    ASSERT_EQ(byUs[i], bySdl[i]) << "pixel " << i << ", source " << std::hex << source[i];
  }
}

// What the runs of a row promise the kernels: in order and apart, copied runs wholly opaque, nothing
// but clear pixels left out, and blended runs a whole group of eight where the row is that wide.
void ExpectRunsCoverRow(const std::uint32_t* row, int width, const PixelRun* runs, const PixelRun* end) {
  int laidUpTo = 0;
  for (const PixelRun* run = runs; run != end; ++run) {
    ASSERT_LE(laidUpTo, run->begin);
    ASSERT_LT(run->begin, run->end);
    for (int x = laidUpTo; x < run->begin; ++x) EXPECT_EQ(row[x] >> 24, 0u) << "pixel " << x << " left out";
    for (int x = run->begin; x < run->end && run->opaque; ++x) EXPECT_EQ(row[x] >> 24, 255u) << "pixel " << x;
    if (!run->opaque && width >= 8) {
      EXPECT_GE(run->end - run->begin, 8) << "run at " << run->begin;
    }
    laidUpTo = run->end;
  }
  for (int x = laidUpTo; x < width; ++x) EXPECT_EQ(row[x] >> 24, 0u) << "pixel " << x << " left out";
}

TEST(PictureRunsTest, RunsCoverEveryShownPixel) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> alphas;
  };
  const Row rows[] = {
      {"soft rims round an opaque body", {0, 0, 90, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 40, 0}},
      {"a soft pixel at each end", {7, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 200}},
      {"short opaque between soft", {0, 255, 255, 255, 30, 255, 255, 255, 255, 255, 255, 255, 255, 255, 9, 0, 0}},
      {"soft pixels apart in the clear", {0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 0}},
      {"narrower than a group", {0, 128, 255, 0, 3}},
      {"all soft", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::uint32_t> pixels;
    for (const std::uint8_t alpha : row.alphas) pixels.push_back((static_cast<std::uint32_t>(alpha) << 24) | 0x336699u);
    const int width = static_cast<int>(pixels.size());
    const PictureRuns found = FindPictureRuns(pixels.data(), width, 1, width);
    ExpectRunsCoverRow(pixels.data(), width, found.runs.data() + found.rowStarts[0],
                       found.runs.data() + found.rowStarts[1]);
  }
}

Image Picture(int width, int height, std::uint64_t seed, bool opaque) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const std::vector<std::uint32_t> pixels = MixedPixels(static_cast<std::size_t>(width) * height, seed);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int channel = 0; channel < 3; ++channel) image.rgba[i * 4 + channel] = (pixels[i] >> (8 * channel)) & 0xFF;
    image.rgba[i * 4 + 3] = opaque ? 255 : static_cast<std::uint8_t>(pixels[i] >> 24);
  }
  return image;
}

// A picture whose rows hold long opaque and long clear stretches between soft pixels, of lengths
// around eight, as sprites have: a soft rim, an opaque body with a see-through spot and a hole.
Image Badge(int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(x * 7);
      pixel[1] = static_cast<std::uint8_t>(y * 11);
      pixel[2] = static_cast<std::uint8_t>((x + y) * 5);
      const int inset = std::abs(y - height / 2) / 2 + y % 5;  // rows start and end at different places
      const bool outside = x < inset || x >= width - inset;
      const bool rim = x == inset || x == inset + 1 || x == width - inset - 1;
      const bool spot = y % 4 != 0 && x >= 12 + y % 9 && x < 18 + y % 13;
      const bool hole = y > 5 && x >= 25 && x < 25 + y % 11;
      pixel[3] = outside || hole ? 0 : rim || spot ? static_cast<std::uint8_t>(40 + x * 4) : 255;
    }
  }
  return image;
}

// One frame of draws that take each path: placed at fractions of pixels and half off every edge,
// under a clip, between filled rectangles, opaque, stretched, tinted, see-through, turned and mirrored, and
// copies held back while their picture goes or is tinted anew.
Image DrawScene(OffscreenRenderer& renderer) {
  const auto glass = renderer.CreateTexture(Picture(37, 23, 1, false));
  const auto stone = renderer.CreateTexture(Picture(16, 16, 2, true));
  const auto badge = renderer.CreateTexture(Badge(45, 30));
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  renderer.BeginFrame({0.2f, 0.3f, 0.4f, 1.0f});
  const ScreenRect places[] = {{10.4f, 20.7f, 37.0f, 23.0f},   {-12.6f, 5.2f, 37.9f, 23.0f},
                               {90.0f, 70.0f, 37.0f, 23.0f},   {40.0f, -9.5f, 37.0f, 23.0f},
                               {-40.0f, -40.0f, 37.0f, 23.0f}, {33.0f, 33.0f, 37.0f, 23.0f}};
  for (const ScreenRect& place : places) renderer.DrawTexture(*glass, place, 0.0f, white);
  renderer.FillRect({20.0f, 20.0f, 30.0f, 30.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
  renderer.DrawTexture(*stone, {25.0f, 25.0f, 16.0f, 16.0f}, 0.0f, white);
  renderer.DrawTexture(*stone, {60.0f, 10.0f, 16.0f, 16.0f}, 0.0f, {0.5f, 0.8f, 0.2f, 1.0f});
  renderer.DrawTexture(*stone, {5.0f, 60.0f, 16.0f, 16.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 0.5f});
  // Pictures stretched and shrunk: inside the surface, and over its edges.
  const ScreenRect stretches[] = {{3.0f, 4.0f, 41.7f, 29.2f},
                                  {50.0f, 40.0f, 9.0f, 13.0f},
                                  {-20.3f, 30.0f, 57.0f, 61.0f},
                                  {80.0f, -10.0f, 33.0f, 100.0f}};
  for (const ScreenRect& place : stretches) renderer.DrawTexture(*stone, place, 0.0f, white);
  for (const ScreenRect& place : stretches) renderer.DrawTexture(*glass, place, 0.0f, white);
  // Grown to many times their width: each source pixel shown over several.
  const auto pebble = renderer.CreateTexture(Picture(5, 4, 6, true));
  const auto sliver = renderer.CreateTexture(Picture(6, 5, 7, false));
  const ScreenRect grown[] = {{10.0f, 10.0f, 40.0f, 30.0f}, {60.0f, 40.0f, 50.0f, 30.0f}, {-7.0f, 62.0f, 30.0f, 21.0f}};
  const auto drawGrown = [&] {
    for (const ScreenRect& place : grown) {
      renderer.DrawTexture(*pebble, place, 0.0f, white);
      renderer.DrawTexture(*sliver, place, 0.0f, white);
    }
  };
  drawGrown();
  renderer.DrawTexture(*stone, {10.0f, 45.0f, 23.0f, 31.0f}, 0.0f, {0.3f, 0.6f, 0.9f, 1.0f});
  renderer.PushClip({15.5f, 15.0f, 40.0f, 33.3f});
  for (const ScreenRect& place : stretches) renderer.DrawTexture(*stone, place, 0.0f, white);
  for (const ScreenRect& place : stretches) renderer.DrawTexture(*glass, place, 0.0f, white);
  drawGrown();
  renderer.DrawTexture(*stone, {20.0f, 20.0f, 20.0f, 20.0f}, 0.0f, white);
  renderer.DrawTexture(*glass, {21.0f, 22.0f, 30.0f, 20.0f}, 0.0f, white);
  for (const ScreenRect& place : places) renderer.DrawTexture(*glass, place, 0.0f, white);
  renderer.DrawTexture(*glass, {30.0f, 30.0f, 37.0f, 23.0f}, 30.0f, white);
  renderer.DrawTextureFlipped(*glass, {20.0f, 40.0f, 37.0f, 23.0f}, 0.0f, white, true);
  renderer.DrawTexture(*glass, {20.0f, 40.0f, 74.0f, 46.0f}, 0.0f, white);
  renderer.PopClip();
  renderer.DrawTexture(*glass, {50.2f, 50.9f, 37.0f, 23.0f}, 0.0f, white);
  // Cut at every edge and by the clip, inside its runs as well as between them.
  const ScreenRect badgePlaces[] = {{30.0f, 25.0f, 45.0f, 30.0f},
                                    {-7.0f, 50.0f, 45.0f, 30.0f},
                                    {61.0f, -11.0f, 45.0f, 30.0f},
                                    {13.0f, 66.0f, 45.0f, 30.0f}};
  for (const ScreenRect& place : badgePlaces) renderer.DrawTexture(*badge, place, 0.0f, white);
  renderer.PushClip({27.0f, 29.0f, 31.0f, 17.0f});
  for (const ScreenRect& place : badgePlaces) renderer.DrawTexture(*badge, place, 0.0f, white);
  renderer.PopClip();
  // A picture let go of right after it is drawn, and one tinted twice over in the frame.
  renderer.DrawTexture(*renderer.CreateTexture(Picture(20, 20, 3, false)), {70.0f, 5.0f, 20.0f, 20.0f}, 0.0f, white);
  renderer.DrawTexture(*stone, {70.0f, 50.0f, 16.0f, 16.0f}, 0.0f, {0.1f, 0.9f, 0.9f, 1.0f});
  renderer.DrawTexture(*stone, {78.0f, 58.0f, 16.0f, 16.0f}, 0.0f, {0.9f, 0.2f, 0.3f, 1.0f});
  Image frame;
  EXPECT_TRUE(renderer.Capture(frame));
  return frame;
}

using DirectCopyTest = PixelPathTest;

void ExpectSamePixels(const Image& ours, const Image& theirs) {
  ASSERT_EQ(ours.rgba.size(), theirs.rgba.size());
  for (int y = 0; y < ours.height; ++y) {
    for (int x = 0; x < ours.width; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        ASSERT_EQ(ours.Pixel(x, y)[channel], theirs.Pixel(x, y)[channel]) << x << "," << y << " channel " << channel;
      }
    }
  }
}

// Draws the scene with a renderer that lays pictures itself and with one that leaves them all to
// SDL, compares the frames, and tells how many pictures the first laid itself.
int ExpectSameFrameAsSdls(Image (*drawScene)(OffscreenRenderer&)) {
  OffscreenRenderer direct(100, 80);
  OffscreenRenderer bySdl(100, 80);
  bySdl.SetDirectCopies(false);
  const Image ours = drawScene(direct);
  const Image theirs = drawScene(bySdl);
  EXPECT_EQ(bySdl.DirectCopiesMade(), 0);
  ExpectSamePixels(ours, theirs);
  return direct.DirectCopiesMade();
}

TEST_P(DirectCopyTest, FramesMatchSdlsOwnToTheBit) { EXPECT_GT(ExpectSameFrameAsSdls(DrawScene), 10); }

// The clear is laid only where no opaque picture drawn with it replaces it: round such pictures, and
// under see-through ones, it shows, over what the frame before left.
Image DrawOverClear(OffscreenRenderer& renderer) {
  const auto glass = renderer.CreateTexture(Picture(37, 23, 4, false));
  const auto stone = renderer.CreateTexture(Picture(16, 16, 5, true));
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  renderer.BeginFrame({0.9f, 0.1f, 0.1f, 1.0f});
  renderer.DrawTexture(*glass, {0.0f, 0.0f, 100.0f, 80.0f}, 0.0f, white);
  renderer.BeginFrame({0.2f, 0.3f, 0.4f, 1.0f});
  const ScreenRect places[] = {{3.0f, 5.0f, 16.0f, 16.0f},
                               {40.0f, 10.0f, 30.0f, 12.0f},
                               {-5.0f, 50.0f, 30.0f, 20.0f},
                               {70.0f, 70.0f, 16.0f, 16.0f}};
  for (const ScreenRect& place : places) renderer.DrawTexture(*stone, place, 0.0f, white);
  // Across the whole width: over the top rows, and over every row of the lower band (from 64).
  renderer.DrawTexture(*stone, {0.0f, 0.0f, 100.0f, 4.0f}, 0.0f, white);
  renderer.DrawTexture(*stone, {-3.0f, 62.0f, 110.0f, 18.0f}, 0.0f, white);
  renderer.DrawTexture(*glass, {10.0f, 15.0f, 37.0f, 23.0f}, 0.0f, white);
  Image frame;
  EXPECT_TRUE(renderer.Capture(frame));
  return frame;
}

TEST_P(DirectCopyTest, ClearShowsRoundOpaquePicturesAsSdlsDoes) { EXPECT_GT(ExpectSameFrameAsSdls(DrawOverClear), 4); }

INSTANTIATE_TEST_SUITE_P(Paths, PixelBlendTest, ::testing::Bool(), PathName);
INSTANTIATE_TEST_SUITE_P(Paths, DirectCopyTest, ::testing::Bool(), PathName);

}  // namespace
}  // namespace jg
