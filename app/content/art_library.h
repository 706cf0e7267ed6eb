#pragma once
// ArtLibrary: every sprite of the game by name, drawn in code the first time it is asked for and
// shared from then on. Game thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/sprite.h"

namespace jg {

class ArtLibrary {
 public:
  // Never null: a name the library does not know logs an error once and gets a small magenta square,
  // so a typo shows up on screen instead of crashing the round.
  static std::shared_ptr<const Sprite> Get(std::string_view name);
  // Every known name, grouped by theme.
  static const std::vector<std::string_view>& Names();
};

}  // namespace jg
