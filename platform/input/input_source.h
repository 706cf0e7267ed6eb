#pragma once
// Where a frame's input comes from: the SDL2 window in normal play, a script of actions in automated
// play-tests. The input system asks its source once per frame, right after clearing the frame's edges.

#include <cstdint>

#include "platform/input/input.h"

namespace jg {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills in this frame's touches and mouse; `frame` is the engine's frame number (the first is 1).
  virtual void Fill(InputState& state, std::int64_t frame) = 0;
};

}  // namespace jg
