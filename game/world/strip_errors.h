#pragma once
// What a strip raises when one frame's move bound runs out before it catches up with what it follows
// (a teleport, say). The texts are the ones the game has always logged, so log searches keep working.

#include <string>

#include "game/world/piece_strip.h"

namespace jg {

struct StripErrors {
  static constexpr const char* kUp = "asda;sldasd;dkld";
  static constexpr const char* kDown = "asda;sldasd;dkld222222222222222";

  static std::string For(StripDirection direction) { return direction == StripDirection::Up ? kUp : kDown; }
};

}  // namespace jg
