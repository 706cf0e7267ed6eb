#pragma once
// Rows of ARGB8888 pixels laid over others, with the very arithmetic of SDL's software blitter for a
// picture with its own alpha drawn unscaled and untinted (so a frame composed here is the frame SDL
// would have made, to the bit), only several pixels at a time:
//  - alpha 0 leaves the pixel under it, alpha 255 replaces it;
//  - otherwise each colour channel becomes (src * a >> 8) + (dst * (255 - a) >> 8) and the alpha
//    channel (src alpha * 255 >> 8) + (dst alpha * (255 - a) >> 8).

#include <cstdint>
#include <vector>

namespace jg {

void BlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count);

// The same with the arithmetic of SDL's scaling blitter, which it uses for pictures it stretches:
// colours premultiplied, c * a / 255, then each channel src + dst * (255 - a) / 255 (alpha included,
// unpremultiplied).
void ScaleBlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count);

// Where a row of a picture shows: outside [visibleBegin, visibleEnd) every pixel is clear, and
// [opaqueBegin, opaqueEnd), its longest opaque run, is copied as it is. Most rows of a sprite are a
// clear or soft edge around an opaque middle.
struct RowSpans {
  int visibleBegin = 0;
  int visibleEnd = 0;
  int opaqueBegin = 0;
  int opaqueEnd = 0;
};

std::vector<RowSpans> FindRowSpans(const std::uint32_t* pixels, int width, int height, int pitchPixels);

// Lays `rows` rows of a picture, its pixels [begin, end) of each (`source` points at pixel `begin`
// of the first), over `destination`, as BlendPixelsOver would, through the rows' spans. Pitches are
// in pixels.
void LayRowsOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                 int rows, int begin, int end, const RowSpans* spans);

// Copies `rows` rows of `count` pixels as they are.
void CopyRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch, int rows,
              int count);

}  // namespace jg
