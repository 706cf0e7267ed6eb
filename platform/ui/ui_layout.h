#pragma once
// Placing UI elements from code: by anchor, size and offset in the canvas's reference units
// (1080 x 1920), or stretched over their parent. Scene builders and the SDK stand-ins' own views use them.

#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/vector.h"

namespace jg::ui {

// An element anchored at `anchor` (fractions of the parent), its centre `offset` away from it.
SceneObject& Element(SceneObject& parent, std::string name, Vector2 anchor, Vector2 offset, Vector2 size);
// An element covering its parent.
SceneObject& Stretched(SceneObject& parent, std::string name);

}  // namespace jg::ui
