// Where a sprite sits in the world under parents that move, turn and scale it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// Gives each test a 40 x 20 pixel picture, which is 0.4 x 0.2 world units at the sprite's default
// scale.
class SpritePlacementTest : public testing::EngineTest {
 protected:
  std::shared_ptr<const Sprite> picture = [] {
    auto image = std::make_shared<Image>();
    image->width = 40;
    image->height = 20;
    image->rgba.assign(40 * 20 * 4, 255);
    return std::make_shared<const Sprite>(image);
  }();
};

TEST_F(SpritePlacementTest, BoundsCentreOnTheObjectWhateverItsParentsDo) {
  // Depth 1 is the root alone, 3 a short chain and 40 a long one where small transform errors
  // could add up.
  for (const int depth : {1, 3, 40}) {
    SCOPED_TRACE(depth);
    SceneObject* link = &engine.CreateObject("root");
    link->SetLocalPosition({3.0f, -2.0f, 0.0f});
    link->SetLocalRotation(30.0f);
    link->SetLocalScale({2.0f, 1.0f, 1.0f});
    for (int i = 1; i < depth; ++i) {
      link = &link->CreateChild("link");
      link->SetLocalPosition({0.5f, 0.25f * static_cast<float>(i % 3), 0.0f});
      // Turns mixed with uneven scales make the order in which parents are applied matter.
      link->SetLocalRotation(i % 2 == 0 ? -10.0f : 0.0f);
      link->SetLocalScale({i % 4 == 0 ? 0.9f : 1.0f, 1.05f, 1.0f});
    }
    const SpriteRenderer& sprite = link->AddComponent<SpriteRenderer>(picture);
    const WorldRect bounds = sprite.WorldBounds();
    const Vector2 centre = link->Position().XY();
    EXPECT_NEAR(bounds.Center().x, centre.x, 1e-4f);
    EXPECT_NEAR(bounds.Center().y, centre.y, 1e-4f);
    // Unturned overall at depth 1 with scale (2, 1): 0.8 x 0.2 units, turned by 30 degrees.
    if (depth == 1) {
      // The box stays aligned to the axes, so its width is 0.8 cos 30° + 0.2 sin 30°, about 0.793;
      // 0.5236 is 30 degrees in radians.
      const float turnedWidth = 0.8f * std::cos(0.5236f) + 0.2f * std::sin(0.5236f);
      EXPECT_NEAR(bounds.Width(), turnedWidth, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace jg
