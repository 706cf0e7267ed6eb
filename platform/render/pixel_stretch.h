#pragma once
// Nearest-pixel stretching of ARGB8888 pictures, picking the very source pixels SDL's software
// stretcher picks: 16.16 fixed-point steps of (source size << 16) / shown size, starting half a step in.

#include <cstdint>
#include <vector>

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

// Shown columns [first, first + count) that all show the same source column.
struct RepeatedColumn {
  std::uint32_t column;
  int first;
  int count;
};

// Scratch space kept by the caller, so that steady drawing allocates nothing.
struct StretchScratch {
  // The columns picked last, and what they were picked for: a picture laid band by band picks the
  // same ones for every band.
  struct PickedFor {
    int width = 0;
    int shownWidth = 0;
    int firstColumn = 0;
    int columns = -1;
    bool operator==(const PickedFor&) const = default;
  };
  PickedFor pickedFor;
  std::vector<std::uint32_t> columns;
  std::vector<RepeatedColumn> repeats;  // of a picture grown wide, else empty
  std::vector<std::uint32_t> row;
};

// Copies the part onto `destination` (its first pixel; pitch in pixels).
void CopyStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch,
                   StretchScratch& scratch);

// Blends the part over `destination`. SDL blends a picture it stretches onto a surface with its
// scaling blitter's arithmetic: colours premultiplied by alpha / 255, then each channel
// src + dst * (255 - a) / 255. One that crosses the surface's edge it stretches into a picture of
// its own first and blends that as an unstretched one (`asUnstretched`, BlendPixelsOver).
void BlendStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch,
                    StretchScratch& scratch, bool asUnstretched);

}  // namespace jg
