#pragma once
// WorldRenderer: a component that draws something in the world through the cameras (sprites, world
// text, particles). It registers with the render system while it is enabled on an active object; the
// render system works out from its world bounds whether any camera sees it, tells the object's
// components when that changes, and asks it to draw.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/render/renderer.h"
#include "platform/render/view_transform.h"
#include "platform/render/world_rect.h"

namespace jg {

class WorldRenderer : public Component {
 public:
  // Lower orders draw first; equal orders draw in the order the renderers were enabled.
  int sortingOrder = 0;
  // 0 to 31; a camera draws it only when its culling mask has this bit.
  int layer = 0;

  // Seen by some camera at the last visibility pass.
  bool IsVisible() const { return visible_; }

  virtual WorldRect WorldBounds() const = 0;
  virtual void Draw(Renderer& renderer, const ViewTransform& view) = 0;

  void OnEnabled() final;
  void OnDisabled() final;

 protected:
  // Whether what the bounds are made of besides the world transform (the picture, the text, its
  // size) changed since the last call; false lets the visibility pass keep the bounds it has while the
  // object's transform chain stays the same. Bounds that change by themselves answer true always.
  virtual bool BoundsInputsChanged() { return true; }

 private:
  friend class RenderSystem;

  // WorldBounds, recomputed only when the transform chain or the inputs changed.
  const WorldRect& CachedWorldBounds();

  WorldRect cachedBounds_;
  std::uint64_t cachedChainVersion_ = 0;
  bool boundsCached_ = false;

  bool visible_ = false;
  bool wanted_ = false;                // enabled on an active object
  bool listed_ = false;                // has an entry in the render system; kept until the pass after disabling
  std::uint32_t group_ = 0xFFFFFFFFu;  // its cull group's place in the render system, while listed
};

}  // namespace jg
