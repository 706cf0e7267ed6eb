#include "platform/render/world_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_system.h"

namespace jg {

void WorldRenderer::OnEnabled() {
  wanted_ = true;
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
    system->Register(*this);
    system->MarkGroupChanged(group_);
  }
}

// The render system sees this at its next pass: a visible renderer then becomes invisible, one that
// has been destroyed meanwhile is dropped without a word.
void WorldRenderer::OnDisabled() {
  wanted_ = false;
  if (listed_) {
    if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
      system->MarkGroupChanged(group_);
    }
  }
}

const WorldRect& WorldRenderer::CachedWorldBounds() {
  const bool inputsChanged = BoundsInputsChanged();  // always asked: it remembers what it saw
  const std::uint64_t chain = Object().ChainVersion();
  if (inputsChanged || !boundsCached_ || chain != cachedChainVersion_) {
    cachedBounds_ = WorldBounds();
    cachedChainVersion_ = chain;
    boundsCached_ = true;
  }
  return cachedBounds_;
}

}  // namespace jg
