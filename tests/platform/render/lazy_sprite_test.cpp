// A sprite painted on first use: sized at once, painted once, when it is first drawn or read.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/sprite.h"
#include "tests/platform/ui/recording_renderer.h"

namespace jg {
namespace {

// A 4x2 picture that counts how often it was painted.
struct CountedPicture {
  int paints = 0;
  // The painter captures this, so the picture has to outlive any painting done by the sprite it
  // made. Four by two pixels at 2 per unit make a world size of 2 x 1.
  Sprite Make(float pixelsPerUnit = 2.0f) {
    return Sprite(4, 2,
                  [this] {
                    ++paints;
                    return Image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
                  },
                  pixelsPerUnit, {0.5f, 0.0f});
  }
};

TEST(LazySpriteTest, IsSizedWithoutPainting) {
  CountedPicture picture;
  const Sprite sprite = picture.Make();
  EXPECT_EQ(sprite.Width(), 4);
  EXPECT_EQ(sprite.Height(), 2);
  EXPECT_EQ(sprite.WorldSize(), (Vector2{2.0f, 1.0f}));
  EXPECT_EQ(sprite.Pivot(), (Vector2{0.5f, 0.0f}));
  // Asked after the sizes and the pivot, so it also shows that reading those did not paint.
  EXPECT_FALSE(sprite.Painted());
  EXPECT_EQ(picture.paints, 0);
}

TEST(LazySpriteTest, IsPaintedOnceOnFirstUse) {
  struct Use {
    const char* name;
    void (*use)(const Sprite& sprite, Renderer& renderer);
  };
  const Use uses[] = {
      {"pixels read", [](const Sprite& sprite, Renderer&) { (void)sprite.Pixels(); }},
      {"texture made", [](const Sprite& sprite, Renderer& renderer) { (void)sprite.TextureFor(renderer); }},
      {"drawn scaled",
       [](const Sprite& sprite, Renderer& renderer) {
         // Every draw asks for twice the sprite's own size, so a scaled copy may be needed, but
         // the picture itself must not be painted again.
         for (int i = 0; i < 4; ++i) (void)sprite.DrawFor(renderer, {0.0f, 0.0f, 8.0f, 4.0f});
       }},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    CountedPicture picture;
    const Sprite sprite = picture.Make();
    testing::RecordingRenderer renderer;
    use.use(sprite, renderer);
    // The second use must live on what the first one painted.
    use.use(sprite, renderer);
    EXPECT_TRUE(sprite.Painted());
    EXPECT_EQ(picture.paints, 1);
    // Where the first use was a texture or a draw, the pixels are read here for the first time,
    // and must still come from that one painting.
    EXPECT_EQ(sprite.Pixels().width, 4);
    EXPECT_EQ(picture.paints, 1);
  }
}

TEST(LazySpriteTest, APaintedSpriteIsPaintedFromTheStart) {
  const Sprite sprite(std::make_shared<const Image>(Image{3, 5, std::vector<std::uint8_t>(3 * 5 * 4, 0)}));
  EXPECT_TRUE(sprite.Painted());
  EXPECT_EQ(sprite.Width(), 3);
  EXPECT_EQ(sprite.Height(), 5);
}

}  // namespace
}  // namespace jg
