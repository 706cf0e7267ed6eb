/*
 * Reports a group's change to the render system by zero-based index, or does nothing while it has
 * no slot.
 */
#include "platform/render/cull_group.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace jg {

void CullGroup::TellChanged() {
  if (slot_ == 0) {
    return;
  }
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
    system->MarkGroupChanged(slot_ - 1);
  }
}

}  // namespace jg
