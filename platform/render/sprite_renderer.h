#pragma once
// SpriteRenderer: draws a sprite at its object's position (the sprite's pivot sits there), scaled by
// the object's world scale, turned by its rotation and tinted by its colour.

#include <memory>

#include "platform/core/tintable.h"
#include "platform/core/vector.h"
#include "platform/render/sprite.h"
#include "platform/render/world_renderer.h"

namespace jg {

class SpriteRenderer final : public WorldRenderer, public Tintable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite, Color color = {})
      : sprite(std::move(sprite)), color(color) {}

  std::shared_ptr<const Sprite> sprite;
  Color color;
  // Mirrors the sprite about its pivot, as a negative x scale would.
  bool flipX = false;

  Color Tint() const override { return color; }
  void SetTint(Color tint) override { color = tint; }

  WorldRect WorldBounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 protected:
  bool BoundsInputsChanged() override;

 private:
  // The sprite's rectangle in the world: its centre, unsigned size, turn and mirroring.
  struct Placement {
    Vector2 center;
    Vector2 size;
    float rotation = 0.0f;
    bool mirrored = false;
  };
  Placement WorldPlacement() const;

  // What the cached bounds were made from.
  const Sprite* boundsSprite_ = nullptr;
  bool boundsFlipX_ = false;
};

}  // namespace jg
