#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/angle.h"

namespace jg {
SpriteRenderer::Placement SpriteRenderer::WorldPlacement() const {
  const Vector2 size = sprite->WorldSize();
  const Vector2 pivot = sprite->Pivot();
  const Vector3 scale = Object().LossyScale();
  const float scaleX = flipX ? -scale.x : scale.x;
  const float scaleY = scale.y;
  const Vector2 localCenter{(0.5f - pivot.x) * size.x * scaleX, (0.5f - pivot.y) * size.y * scaleY};

  Placement placement;
  placement.rotation = Object().Rotation();
  placement.center = Object().Position().XY() + Rotated(localCenter, placement.rotation);
  placement.size = {std::abs(size.x * scaleX), std::abs(size.y * scaleY)};
  placement.mirrored = scaleX < 0.0f;
  // Mirroring top to bottom is mirroring left to right and a half turn.
  if (scaleY < 0.0f) {
    placement.mirrored = !placement.mirrored;
    placement.rotation += 180.0f;
  }
  return placement;
}

WorldRect SpriteRenderer::WorldBounds() const {
  if (!sprite) {
    return WorldRect::Empty();
  }
  const Placement placement = WorldPlacement();
  const Vector2 half = placement.size * 0.5f;
  return WorldRect::AroundTurnedRect(placement.center, {-half.x, -half.y}, half, placement.rotation);
}

void SpriteRenderer::Draw(Renderer& renderer, const ViewTransform& view) {
  if (!sprite) {
    return;
  }
  const Placement placement = WorldPlacement();
  const Vector2 center = view.WorldToScreen(placement.center);
  const Vector2 pixels = view.WorldSizeToPixels(placement.size);
  const ScreenRect destination{center.x - pixels.x * 0.5f, center.y - pixels.y * 0.5f, pixels.x, pixels.y};
  renderer.DrawTextureFlipped(sprite->TextureFor(renderer), destination, placement.rotation, color, placement.mirrored);
}

}  // namespace jg
