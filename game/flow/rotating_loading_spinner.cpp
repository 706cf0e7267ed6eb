/*
 * Adds a fixed rotation on each frame callback, without consulting the frame time.
 */
#include "game/flow/rotating_loading_spinner.h"

#include "platform/core/scene_object.h"

namespace jg {

void RotatingLoadingSpinner::OnFrame() { Object().Rotate(kDegreesPerFrame); }

}  // namespace jg
