#include "platform/render/pixel_stretch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/pixel_blend.h"

namespace jg {
namespace {

struct Steps {
  std::uint64_t x;
  std::uint64_t y;
};

// A picture grown to at least this many times its width repeats its pixels in stretches long
// enough to fill rather than pick one by one.
constexpr int kGrownToFill = 4;

// The source column of every shown column of the part (every row picks the same ones), and the steps.
Steps PickColumns(const StretchedPart& part, StretchScratch& scratch) {
  const Steps steps{(static_cast<std::uint64_t>(part.width) << 16) / static_cast<std::uint64_t>(part.shownWidth),
                    (static_cast<std::uint64_t>(part.height) << 16) / static_cast<std::uint64_t>(part.shownHeight)};
  const StretchScratch::PickedFor wanted{part.width, part.shownWidth, part.firstColumn, part.columns};
  if (scratch.pickedFor == wanted) {
    return steps;
  }
  scratch.pickedFor = wanted;
  std::vector<std::uint32_t>& columns = scratch.columns;
  columns.resize(static_cast<std::size_t>(part.columns));
  std::uint64_t position = steps.x / 2 + steps.x * static_cast<std::uint64_t>(part.firstColumn);
  for (std::uint32_t& column : columns) {
    column = static_cast<std::uint32_t>(position >> 16);
    position += steps.x;
  }
  scratch.repeats.clear();
  if (part.shownWidth >= kGrownToFill * part.width) {
    for (int shown = 0; shown < part.columns; ++shown) {
      if (shown > 0 && columns[static_cast<std::size_t>(shown)] == scratch.repeats.back().column) {
        ++scratch.repeats.back().count;
      } else {
        scratch.repeats.push_back({columns[static_cast<std::size_t>(shown)], shown, 1});
      }
    }
  }
  return steps;
}

// A short stretch of one value, four pixels at a time where the processor can, the last four over
// pixels already filled where the count is no multiple of four.
void FillRun(std::uint32_t* pixels, int count, std::uint32_t value) {
#if defined(__SSE2__)
  if (count >= 4) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (int i = 0; i + 4 < count; i += 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 4), four);
    return;
  }
#endif
  std::fill_n(pixels, count, value);
}

// One shown row from its source row.
void PickRow(const std::uint32_t* source, const StretchScratch& scratch, std::uint32_t* row) {
  if (!scratch.repeats.empty()) {
    for (const RepeatedColumn& repeat : scratch.repeats) {
      FillRun(row + repeat.first, repeat.count, source[repeat.column]);
    }
    return;
  }
  const std::vector<std::uint32_t>& columns = scratch.columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    row[i] = source[columns[i]];
  }
}

// Calls lay(source row, destination row) for each row of the part.
template <class Lay>
void ForEachRow(const StretchedPart& part, std::uint64_t stepY, std::uint32_t* destination, int destinationPitch,
                Lay&& lay) {
  std::uint64_t position = stepY / 2 + stepY * static_cast<std::uint64_t>(part.firstRow);
  for (int row = 0; row < part.rows; ++row, position += stepY, destination += destinationPitch) {
    lay(part.pixels + static_cast<std::ptrdiff_t>(position >> 16) * part.pitch, destination);
  }
}

}  // namespace

void CopyStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch,
                   StretchScratch& scratch) {
  const std::vector<std::uint32_t>& columns = scratch.columns;
  const Steps steps = PickColumns(part, scratch);
  const std::uint32_t* previousSource = nullptr;
  const std::uint32_t* previousRow = nullptr;
  ForEachRow(part, steps.y, destination, destinationPitch, [&](const std::uint32_t* source, std::uint32_t* row) {
    if (source == previousSource) {
      // Grown pictures repeat rows: the one just laid is the same.
      std::memcpy(row, previousRow, columns.size() * sizeof(std::uint32_t));
    } else {
      PickRow(source, scratch, row);
    }
    previousSource = source;
    previousRow = row;
  });
}

void BlendStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch,
                    StretchScratch& scratch, bool asUnstretched) {
  const std::vector<std::uint32_t>& columns = scratch.columns;
  const Steps steps = PickColumns(part, scratch);
  const auto blend = asUnstretched ? BlendPixelsOver : ScaleBlendPixelsOver;
  scratch.row.resize(columns.size());
  const std::uint32_t* picked = nullptr;
  ForEachRow(part, steps.y, destination, destinationPitch, [&](const std::uint32_t* source, std::uint32_t* row) {
    if (source != picked) {
      PickRow(source, scratch, scratch.row.data());
      picked = source;
    }
    blend(scratch.row.data(), row, static_cast<int>(columns.size()));
  });
}

}  // namespace jg
