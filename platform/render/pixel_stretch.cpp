#include "platform/render/pixel_stretch.h"

#include <cstddef>
#include <cstring>

#include "platform/render/pixel_blend.h"

namespace jg {
namespace {

struct Steps {
  std::uint64_t x;
  std::uint64_t y;
};

// The source column of every shown column of the part (every row picks the same ones), and the steps.
Steps PickColumns(const StretchedPart& part, std::vector<std::uint32_t>& columns) {
  const Steps steps{(static_cast<std::uint64_t>(part.width) << 16) / static_cast<std::uint64_t>(part.shownWidth),
                    (static_cast<std::uint64_t>(part.height) << 16) / static_cast<std::uint64_t>(part.shownHeight)};
  columns.resize(static_cast<std::size_t>(part.columns));
  std::uint64_t position = steps.x / 2 + steps.x * static_cast<std::uint64_t>(part.firstColumn);
  for (std::uint32_t& column : columns) {
    column = static_cast<std::uint32_t>(position >> 16);
    position += steps.x;
  }
  return steps;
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
  const Steps steps = PickColumns(part, scratch.columns);
  const std::uint32_t* previousSource = nullptr;
  const std::uint32_t* previousRow = nullptr;
  ForEachRow(part, steps.y, destination, destinationPitch, [&](const std::uint32_t* source, std::uint32_t* row) {
    if (source == previousSource) {
      // Grown pictures repeat rows: the one just laid is the same.
      std::memcpy(row, previousRow, columns.size() * sizeof(std::uint32_t));
    } else {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        row[i] = source[columns[i]];
      }
    }
    previousSource = source;
    previousRow = row;
  });
}

void BlendStretched(const StretchedPart& part, std::uint32_t* destination, int destinationPitch,
                    StretchScratch& scratch, bool asUnstretched) {
  const std::vector<std::uint32_t>& columns = scratch.columns;
  const Steps steps = PickColumns(part, scratch.columns);
  const auto blend = asUnstretched ? BlendPixelsOver : ScaleBlendPixelsOver;
  scratch.row.resize(columns.size());
  const std::uint32_t* picked = nullptr;
  ForEachRow(part, steps.y, destination, destinationPitch, [&](const std::uint32_t* source, std::uint32_t* row) {
    if (source != picked) {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        scratch.row[i] = source[columns[i]];
      }
      picked = source;
    }
    blend(scratch.row.data(), row, static_cast<int>(columns.size()));
  });
}

}  // namespace jg
