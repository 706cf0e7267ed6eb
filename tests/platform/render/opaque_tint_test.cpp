// Opaque pictures in the offscreen backend: copied without blending, and tinted through a tinted copy
// instead of per-pixel modulation; what ends up on screen is the same either way.

#include <gtest/gtest.h>

#include "platform/render/offscreen_renderer.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

Image Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
  return image;
}

TEST(OpaqueTintTest, TintedOpaquePicturesShowTheTintAndFollowItsChanges) {
  OffscreenRenderer renderer(40, 40);
  const auto sky = renderer.CreateTexture(Solid(4, 8, 200, 100, 50, 255));
  const auto glass = renderer.CreateTexture(Solid(4, 8, 200, 100, 50, 128));
  const struct {
    Color tint;
    std::array<int, 3> expected;
  } cases[] = {
      {{1.0f, 1.0f, 1.0f, 1.0f}, {200, 100, 50}},
      {{0.5f, 1.0f, 0.0f, 1.0f}, {100, 100, 0}},
      {{0.2f, 0.4f, 1.0f, 1.0f}, {40, 40, 50}},
      {{0.5f, 1.0f, 0.0f, 1.0f}, {100, 100, 0}},  // back again: the copy follows the tint
  };
  Image frame;
  for (const auto& c : cases) {
    renderer.BeginFrame({0.0f, 0.0f, 1.0f, 1.0f});
    renderer.DrawTexture(*sky, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, c.tint);
    ASSERT_TRUE(renderer.Capture(frame));
    const std::uint8_t* pixel = frame.Pixel(20, 20);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(pixel[channel], c.expected[static_cast<std::size_t>(channel)], 2) << "channel " << channel;
    }
    EXPECT_EQ(pixel[3], 255);
  }

  // See-through pictures, and opaque ones drawn see-through, still blend over what is there.
  for (const auto& [texture, alpha] : {std::pair{glass.get(), 1.0f}, std::pair{sky.get(), 0.5f}}) {
    renderer.BeginFrame({0.0f, 0.0f, 1.0f, 1.0f});
    renderer.DrawTexture(*texture, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, {1.0f, 1.0f, 1.0f, alpha});
    ASSERT_TRUE(renderer.Capture(frame));
    EXPECT_NEAR(frame.Pixel(20, 20)[0], 100, 3);
    EXPECT_NEAR(frame.Pixel(20, 20)[2], 152, 3);
  }
}

}  // namespace
}  // namespace jg
