#pragma once
// ArtLibrary: every sprite of the game by name, drawn in code and shared. A piece is sized from its
// recipe when first asked for and painted only when first drawn (or its pixels read), so pictures a
// scene holds but does not show yet cost nothing. Game thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/time_spent.h"
#include "platform/render/sprite.h"

namespace jg {

class ArtLibrary {
 public:
  // Never null: a name the library does not know logs an error once and gets a small magenta square,
  // so a typo shows up on screen instead of crashing the round.
  static std::shared_ptr<const Sprite> Get(std::string_view name);
  // Every known name, grouped by theme.
  static const std::vector<std::string_view>& Names();

  // What painting has cost this process so far, for the start-up benchmark: the real time is only
  // read once someone switches it on.
  static TimeSpent& PaintingTime();
  static int PiecesPainted();
};

}  // namespace jg
