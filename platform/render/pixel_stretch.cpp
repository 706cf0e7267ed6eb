#include "platform/render/pixel_stretch.h"

#include <cstddef>

namespace jg {

void CopyStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch) {
  const std::uint64_t stepY = (static_cast<std::uint64_t>(part.height) << 16) / static_cast<std::uint64_t>(part.shownHeight);
  const std::uint64_t stepX = (static_cast<std::uint64_t>(part.width) << 16) / static_cast<std::uint64_t>(part.shownWidth);
  const std::uint64_t startX = stepX / 2 + stepX * static_cast<std::uint64_t>(part.firstColumn);
  std::uint64_t positionY = stepY / 2 + stepY * static_cast<std::uint64_t>(part.firstRow);
  for (int row = 0; row < part.rows; ++row, positionY += stepY, destination += destinationPitch) {
    const std::uint32_t* source = part.pixels + static_cast<std::ptrdiff_t>(positionY >> 16) * part.pitch;
    std::uint64_t positionX = startX;
    for (int column = 0; column < part.columns; ++column, positionX += stepX) {
      destination[column] = source[positionX >> 16];
    }
  }
}

}  // namespace jg
