/*
 * Hands its own object to the engine's keep-alive call on the first frame.
 */
#include "game/flow/dont_destroy.h"

#include "platform/core/engine.h"

namespace jg {

void DontDestroy::OnFirstFrame() { GetEngine().DontDestroyOnLoad(Object()); }

}  // namespace jg
