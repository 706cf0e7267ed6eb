#pragma once
// Letterbox: the largest rectangle of a fixed aspect that fits in an area, centred in it. The game's
// picture is portrait 9:16 whatever the window is; the bars beside or above it stay empty.

#include <algorithm>
#include <cstdint>

namespace jg {

struct PixelRect {
  int x = 0;  // from the area's left
  int y = 0;  // from the area's top
  int width = 0;
  int height = 0;

  constexpr bool operator==(const PixelRect&) const = default;
};

// At least 1 x 1 for any area and aspect, so nothing divides by an empty picture.
constexpr PixelRect Letterbox(int areaWidth, int areaHeight, int aspectWidth, int aspectHeight) {
  areaWidth = std::max(areaWidth, 1);
  areaHeight = std::max(areaHeight, 1);
  aspectWidth = std::max(aspectWidth, 1);
  aspectHeight = std::max(aspectHeight, 1);
  // Widened to 64 bits: 16384 x 16384 products overflow an int.
  const auto wide = [](int value) { return static_cast<std::int64_t>(value); };
  int width = areaWidth;
  int height = static_cast<int>(wide(areaWidth) * aspectHeight / aspectWidth);
  if (height > areaHeight) {
    height = areaHeight;
    width = static_cast<int>(wide(areaHeight) * aspectWidth / aspectHeight);
  }
  width = std::clamp(width, 1, areaWidth);
  height = std::clamp(height, 1, areaHeight);
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

}  // namespace jg
