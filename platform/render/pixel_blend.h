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

// Where a picture shows, row by row: each row cut into runs that are copied as they are (every
// pixel opaque) or blended; what lies between runs is clear and passed over. Short opaque or clear
// stretches stay inside a blended run, which picks such pixels as they are anyway, and a blended run
// takes in its neighbours up to eight pixels where the row is that wide.
struct PixelRun {
  int begin = 0;
  int end = 0;
  bool opaque = false;
};

struct PictureRuns {
  std::vector<PixelRun> runs;
  std::vector<int> rowStarts;  // row y's runs are runs[rowStarts[y], rowStarts[y + 1])
  int width = 0;               // of the picture
};

PictureRuns FindPictureRuns(const std::uint32_t* pixels, int width, int height, int pitchPixels);

// Lays `rows` rows of a picture, from its row `firstRow` and its pixels [begin, end) of each
// (`source` points at pixel `begin` of that row), over `destination`, as BlendPixelsOver would,
// through the picture's runs. Pitches are in pixels.
void LayRowsOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                 int rows, int begin, int end, const PictureRuns& runs, int firstRow);

// Copies `rows` rows of `count` pixels as they are.
void CopyRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch, int rows,
              int count);

// Sets `rows` rows of `count` pixels to one value.
void FillRows(std::uint32_t* destination, int destinationPitch, int rows, int count, std::uint32_t value);

// Eight pixels at a time where the processor can (AVX2), else four (SSE2) or one: every path gives
// the same pixels. On by default where available; tests turn it off to check the narrower paths.
bool WidePixelPathsAvailable();
void UseWidePixelPaths(bool wide);

}  // namespace jg
