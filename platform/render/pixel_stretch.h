#pragma once
// Nearest-pixel stretching of ARGB8888 pictures, picking the very source pixels SDL's software
// stretcher picks: 16.16 fixed-point steps of (source size << 16) / shown size, starting half a step in.

#include <cstdint>

namespace jg {

struct StretchedPart {
  const std::uint32_t* pixels;  // the whole picture
  int pitch;                    // in pixels
  int width;
  int height;
  int shownWidth;  // the size it is stretched to
  int shownHeight;
  int firstColumn;  // the part laid, in shown pixels
  int firstRow;
  int columns;
  int rows;
};

// Copies the part onto `destination` (its first pixel; pitch in pixels).
void CopyStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch);

}  // namespace jg
