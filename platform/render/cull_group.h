#pragma once
// CullGroup: marks an object whose world renderers (its own and those below it) the visibility pass
// may pass over wholesale. While nothing in the group has moved, been switched on or off, and no
// camera comes near the bounds its renderers had when last looked at, none of them can have come
// into view, so the pass reads none of them: a strip of a hundred tiles costs a hundred checks, not
// a visit to every picture on every tile.
//
// "Near" leaves a margin of half the view around it, for what changes a renderer's bounds without
// moving anything (another picture, a longer text); a group's renderers should change size by less
// than that while unseen. Put it on objects that stand for one stretch of the world (a tile, a
// piece of background), not on a holder of the whole world, whose bounds would always be seen.

#include <cstdint>

#include "platform/core/component.h"

namespace jg {

class CullGroup final : public Component {
 public:
  // Either way the pass looks at the whole group again; past its destruction it never reads it.
  void OnDisabled() override { TellChanged(); }
  void OnDestroyed() override { TellChanged(); }

 private:
  friend class RenderSystem;
  void TellChanged();

  std::uint32_t slot_ = 0;  // 1 + its place in the render system's groups; 0 while it has none
};

}  // namespace jg
