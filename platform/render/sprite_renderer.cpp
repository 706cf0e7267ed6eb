/*
 * Works out where a sprite lies in the world, for culling and for drawing alike. PoseOf gathers
 * the object's pose from its parent chain, WorldPlacement adds the sprite's size, pivot and
 * mirroring, and WorldBounds and Draw both start from that placement, so they agree on where the
 * picture is. Both check for a null sprite first, because WorldPlacement dereferences it.
 */
#include "platform/render/sprite_renderer.h"

#include <array>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/angle.h"

namespace jg {
namespace {

struct WorldPose {
  Vector3 position;
  float rotation = 0.0f;
  Vector3 scale;
};

// The object's world position, turn and scale from one walk up the tree, each worked out in the same
// order as SceneObject's own lookups (so to the same bits): the visibility pass asks this of every
// picture in every frame.
WorldPose PoseOf(const SceneObject& object) {
  constexpr int kDeepest = 32;
  std::array<const SceneObject*, kDeepest> chain{};
  int depth = 0;
  for (const SceneObject* link = &object; link != nullptr; link = link->Parent()) {
    // A chain of exactly 32 links still fits; a 33rd hands over to SceneObject's own lookups
    // instead of writing past the array.
    if (depth == kDeepest) {
      return {object.Position(), object.Rotation(), object.LossyScale()};
    }
    chain[static_cast<std::size_t>(depth++)] = link;
  }
  WorldPose pose;
  const SceneObject& root = *chain[static_cast<std::size_t>(depth - 1)];
  pose.scale = root.LocalScale();
  pose.rotation = root.LocalRotation();
  for (int i = depth - 2; i >= 0; --i) {
    const SceneObject& link = *chain[static_cast<std::size_t>(i)];
    const Vector3 local = link.LocalScale();
    pose.scale = {pose.scale.x * local.x, pose.scale.y * local.y, pose.scale.z * local.z};
    pose.rotation = pose.rotation + link.LocalRotation();
  }
  // The object's own scale and turn do not move its position, so the climb starts at its parent.
  // Each ancestor scales, turns, then shifts: (1, 0) under a parent at (5, 0), scaled by 2 and
  // turned 90 degrees, lands at (5, 2).
  Vector3 point = object.LocalPosition();
  for (int i = 1; i < depth; ++i) {
    const SceneObject& parent = *chain[static_cast<std::size_t>(i)];
    const Vector3 scale = parent.LocalScale();
    const Vector3 scaled{point.x * scale.x, point.y * scale.y, point.z * scale.z};
    const Vector2 turned = Rotated(scaled.XY(), parent.LocalRotation());
    point = Vector3{turned.x, turned.y, scaled.z} + parent.LocalPosition();
  }
  pose.position = point;
  return pose;
}

}  // namespace

SpriteRenderer::Placement SpriteRenderer::WorldPlacement() const {
  const Vector2 size = sprite->WorldSize();
  const Vector2 pivot = sprite->Pivot();
  const WorldPose pose = PoseOf(Object());
  const Vector3 scale = pose.scale;
  const float scaleX = flipX ? -scale.x : scale.x;
  const float scaleY = scale.y;
  // The signed scale carries the centre across the pivot when mirrored: with pivot x 0 and width 2
  // it lies at +1, or at -1 with flipX.
  const Vector2 localCenter{(0.5f - pivot.x) * size.x * scaleX, (0.5f - pivot.y) * size.y * scaleY};

  Placement placement;
  placement.rotation = pose.rotation;
  placement.center = pose.position.XY() + Rotated(localCenter, placement.rotation);
  placement.size = {std::abs(size.x * scaleX), std::abs(size.y * scaleY)};
  placement.mirrored = scaleX < 0.0f;
  // Mirroring top to bottom is mirroring left to right and a half turn.
  if (scaleY < 0.0f) {
    // With both scales negative the mirrorings cancel and only the half turn stays. The centre is
    // already fixed, so the turn does not move it.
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

// Records the inputs while comparing them, so each change is reported once. Colour is left out
// because it does not affect the bounds.
bool SpriteRenderer::BoundsInputsChanged() {
  const bool changed = sprite.get() != boundsSprite_ || flipX != boundsFlipX_;
  boundsSprite_ = sprite.get();
  boundsFlipX_ = flipX;
  return changed;
}

void SpriteRenderer::Draw(Renderer& renderer, const ViewTransform& view) {
  if (!sprite) {
    return;
  }
  const Placement placement = WorldPlacement();
  const Vector2 center = view.WorldToScreen(placement.center);
  const Vector2 pixels = view.WorldSizeToPixels(placement.size);
  const ScreenRect destination{center.x - pixels.x * 0.5f, center.y - pixels.y * 0.5f, pixels.x, pixels.y};
  // The rectangle may come back snapped to whole pixels to suit a scaled copy, so texture and
  // destination must be used as a pair.
  const Sprite::Draw draw = sprite->DrawFor(renderer, destination);
  renderer.DrawTextureFlipped(*draw.texture, draw.destination, placement.rotation, color, placement.mirrored);
}

}  // namespace jg
