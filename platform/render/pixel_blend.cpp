#include "platform/render/pixel_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jg {
namespace {

std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 0) {
    return destination;
  }
  if (alpha == 255) {
    return source;
  }
  const std::uint32_t rest = 255 - alpha;
  std::uint32_t blended = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (source >> shift) & 0xFF;
    const std::uint32_t d = (destination >> shift) & 0xFF;
    const std::uint32_t weight = shift == 24 ? 255 : alpha;
    blended |= (((s * weight) >> 8) + ((d * rest) >> 8)) << shift;
  }
  return blended;
}

#if defined(__SSE2__)
// Two pixels widened to 16 bits a channel, with their weights laid out the same way.
__m128i BlendWidened(__m128i source, __m128i destination, __m128i sourceWeight, __m128i destinationWeight) {
  const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(source, sourceWeight), 8);
  const __m128i under = _mm_srli_epi16(_mm_mullo_epi16(destination, destinationWeight), 8);
  return _mm_add_epi16(kept, under);
}

// Four pixels at once.
__m128i BlendFour(__m128i source, __m128i destination) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i all255 = _mm_set1_epi16(0xFF);

  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i alphaTwice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i lowAlpha = _mm_unpacklo_epi32(alphaTwice, alphaTwice);
  const __m128i highAlpha = _mm_unpackhi_epi32(alphaTwice, alphaTwice);

  const __m128i low = BlendWidened(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero),
                                   _mm_or_si128(lowAlpha, alphaLanes), _mm_xor_si128(lowAlpha, all255));
  const __m128i high = BlendWidened(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero),
                                    _mm_or_si128(highAlpha, alphaLanes), _mm_xor_si128(highAlpha, all255));
  __m128i blended = _mm_packus_epi16(low, high);

  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  blended = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, blended));
  return _mm_or_si128(_mm_and_si128(clear, destination), _mm_andnot_si128(clear, blended));
}
#endif

inline void BlendRun(const std::uint32_t* source, std::uint32_t* destination, int count) {
  int i = 0;
#if defined(__SSE2__)
  // Most groups of four in a picture are wholly opaque or wholly clear: those never read what is
  // under them.
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), s);
      continue;
    }
    if (opaque == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), BlendFour(s, d));
  }
#endif
  for (; i < count; ++i) {
    destination[i] = BlendPixel(source[i], destination[i]);
  }
}

inline void CopyRun(const std::uint32_t* source, std::uint32_t* destination, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
  }
#endif
  for (; i < count; ++i) {
    destination[i] = source[i];
  }
}

std::uint32_t ScaleBlendPixel(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t alpha = source >> 24;
  const std::uint32_t rest = 255 - alpha;
  std::uint32_t blended = (alpha + ((destination >> 24) * rest) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t s = ((source >> shift) & 0xFF) * alpha / 255;
    const std::uint32_t d = (destination >> shift) & 0xFF;
    blended |= (s + (d * rest) / 255) << shift;
  }
  return blended;
}

#if defined(__SSE2__)
// x / 255 for every 16-bit lane, exact for x up to 255 * 255.
__m128i DivideBy255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

__m128i ScaleBlendFour(__m128i source, __m128i destination) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i all255 = _mm_set1_epi16(0xFF);
  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i alphaTwice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i halves[2] = {_mm_unpacklo_epi32(alphaTwice, alphaTwice), _mm_unpackhi_epi32(alphaTwice, alphaTwice)};
  const __m128i sources[2] = {_mm_unpacklo_epi8(source, zero), _mm_unpackhi_epi8(source, zero)};
  const __m128i destinations[2] = {_mm_unpacklo_epi8(destination, zero), _mm_unpackhi_epi8(destination, zero)};
  __m128i blended[2];
  for (int half = 0; half < 2; ++half) {
    // Alpha keeps its own value: a * 255 / 255.
    const __m128i kept = DivideBy255(_mm_mullo_epi16(sources[half], _mm_or_si128(halves[half], alphaLanes)));
    const __m128i under = DivideBy255(_mm_mullo_epi16(destinations[half], _mm_xor_si128(halves[half], all255)));
    blended[half] = _mm_add_epi16(kept, under);
  }
  return _mm_packus_epi16(blended[0], blended[1]);
}
#endif

inline void ScaleBlendRun(const std::uint32_t* source, std::uint32_t* destination, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
      continue;  // clear: what is under stays
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), ScaleBlendFour(s, d));
  }
#endif
  for (; i < count; ++i) {
    destination[i] = ScaleBlendPixel(source[i], destination[i]);
  }
}

}  // namespace

void ScaleBlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
  ScaleBlendRun(source, destination, count);
}

void BlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
  BlendRun(source, destination, count);
}


std::vector<RowSpans> FindRowSpans(const std::uint32_t* pixels, int width, int height, int pitchPixels) {
  std::vector<RowSpans> rows(static_cast<std::size_t>(std::max(height, 0)));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    RowSpans& spans = rows[static_cast<std::size_t>(y)];
    int begin = 0;
    while (begin < width && (row[begin] >> 24) == 0) ++begin;
    int end = width;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    spans.visibleBegin = spans.opaqueBegin = spans.opaqueEnd = begin;
    spans.visibleEnd = end;
    for (int x = begin; x < end;) {
      if ((row[x] >> 24) != 255) {
        ++x;
        continue;
      }
      const int runBegin = x;
      while (x < end && (row[x] >> 24) == 255) ++x;
      if (x - runBegin > spans.opaqueEnd - spans.opaqueBegin) {
        spans.opaqueBegin = runBegin;
        spans.opaqueEnd = x;
      }
    }
  }
  return rows;
}

void LayRowsOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                 int rows, int begin, int end, const RowSpans* spans) {
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    const RowSpans& spansOfRow = spans[row];
    const int from = std::max(begin, spansOfRow.visibleBegin);
    const int to = std::min(end, spansOfRow.visibleEnd);
    if (from >= to) {
      continue;
    }
    const int opaqueFrom = std::clamp(spansOfRow.opaqueBegin, from, to);
    const int opaqueTo = std::clamp(spansOfRow.opaqueEnd, opaqueFrom, to);
    BlendRun(source + (from - begin), destination + (from - begin), opaqueFrom - from);
    CopyRun(source + (opaqueFrom - begin), destination + (opaqueFrom - begin), opaqueTo - opaqueFrom);
    BlendRun(source + (opaqueTo - begin), destination + (opaqueTo - begin), to - opaqueTo);
  }
}

void CopyRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch, int rows,
              int count) {
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    CopyRun(source, destination, count);
  }
}

}  // namespace jg
