#include "platform/render/world_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace jg {

void WorldRenderer::OnEnabled() {
  wanted_ = true;
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
    system->Register(*this);
  }
}

// The render system sees this at its next pass: a visible renderer then becomes invisible, one that
// has been destroyed meanwhile is dropped without a word.
void WorldRenderer::OnDisabled() { wanted_ = false; }

}  // namespace jg
