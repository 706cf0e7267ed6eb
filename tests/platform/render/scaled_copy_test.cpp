// Pictures shown at another size: the resampled copy and when a sprite keeps one.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/image_resample.h"
#include "platform/render/sprite.h"
#include "tests/platform/ui/recording_renderer.h"

namespace jg {
namespace {

Image Filled(int width, int height, std::array<std::uint8_t, 4> rgba) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
  return image;
}

TEST(ResampleImageTest, KeepsFlatColoursAndAveragesWhatItShrinks) {
  const Image red = Filled(10, 6, {200, 40, 40, 255});
  for (const auto& [width, height] : {std::pair{5, 3}, std::pair{23, 17}, std::pair{1, 1}, std::pair{10, 6}}) {
    const Image scaled = ResampleImage(red, width, height);
    ASSERT_EQ(scaled.width, width);
    ASSERT_EQ(scaled.height, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* pixel = scaled.Pixel(x, y);
        EXPECT_EQ(pixel[0], 200);
        EXPECT_EQ(pixel[1], 40);
        EXPECT_EQ(pixel[3], 255);
      }
    }
  }
  // A black and white checker shrunk by two is mid grey; transparent pixels do not darken a colour.
  Image checker = Filled(4, 4, {0, 0, 0, 255});
  for (int y = 0; y < 4; ++y)
    for (int x = (y % 2); x < 4; x += 2) checker.Pixel(x, y)[0] = checker.Pixel(x, y)[1] = checker.Pixel(x, y)[2] = 255;
  EXPECT_NEAR(ResampleImage(checker, 2, 2).Pixel(0, 0)[0], 128, 1);
  Image halfClear = Filled(2, 1, {255, 255, 255, 255});
  halfClear.Pixel(1, 0)[0] = halfClear.Pixel(1, 0)[1] = halfClear.Pixel(1, 0)[2] = halfClear.Pixel(1, 0)[3] = 0;
  const Image merged = ResampleImage(halfClear, 1, 1);
  EXPECT_EQ(merged.Pixel(0, 0)[0], 255);
  EXPECT_NEAR(merged.Pixel(0, 0)[3], 128, 1);
}

TEST(SpriteScaledCopyTest, MadeOnceASizeSettlesAndNeverForASizeThatKeepsChanging) {
  testing::RecordingRenderer renderer;
  const Sprite sprite(std::make_shared<const Image>(Filled(50, 40, {10, 20, 30, 255})));

  // At its own size: its own texture, snapped to whole pixels.
  Sprite::Draw draw = sprite.DrawFor(renderer, {10.4f, 20.6f, 50.0f, 40.0f});
  EXPECT_EQ(draw.texture, &sprite.TextureFor(renderer));
  EXPECT_EQ(draw.destination.x, 10.0f);
  EXPECT_EQ(draw.destination.y, 21.0f);

  // At 96.2 x 77 three times in a row: from the third time on, a 96 x 77 copy at whole pixels.
  const ScreenRect grown{100.3f, 50.0f, 96.2f, 77.0f};
  for (int first = 0; first < 2; ++first) {
    draw = sprite.DrawFor(renderer, grown);
    EXPECT_EQ(draw.texture, &sprite.TextureFor(renderer));
    EXPECT_EQ(draw.destination.width, 96.2f) << "stretched until the size settles";
  }
  for (int again = 0; again < 3; ++again) {
    draw = sprite.DrawFor(renderer, grown);
    ASSERT_EQ(draw.texture->Width(), 96);
    ASSERT_EQ(draw.texture->Height(), 77);
    EXPECT_EQ(draw.destination.x, 100.0f);
    EXPECT_EQ(draw.destination.width, 96.0f);
  }
  EXPECT_EQ(sprite.ScaledCopiesMade(), 1);

  // A size that changes on every draw is stretched and never copied.
  for (int frame = 0; frame < 20; ++frame) {
    const float size = 60.0f + static_cast<float>(frame);
    draw = sprite.DrawFor(renderer, {0.0f, 0.0f, size, size});
    EXPECT_EQ(draw.texture, &sprite.TextureFor(renderer));
  }
  EXPECT_EQ(sprite.ScaledCopiesMade(), 1);

  // Sizes drawn in turn keep their copies, up to the limit; the least used goes first.
  for (int round = 0; round < 3; ++round) {
    for (int size = 20; size < 20 + static_cast<int>(Sprite::kScaledCopies); ++size) {
      for (int ask = 0; ask < 3; ++ask) sprite.DrawFor(renderer, {0.0f, 0.0f, static_cast<float>(size), 10.0f});
    }
  }
  EXPECT_EQ(sprite.ScaledCopiesMade(), 1 + static_cast<int>(Sprite::kScaledCopies));
}

}  // namespace
}  // namespace jg
