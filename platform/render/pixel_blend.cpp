#include "platform/render/pixel_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jg {
namespace {

// Both blends weigh each source channel by its alpha (its own alpha by 255) and each destination
// channel by 255 - alpha; they differ in how the products are brought back to a byte.
struct ShiftBy256 {
  static std::uint32_t Scale(std::uint32_t product) { return product >> 8; }
};
struct DivideBy255 {
  static std::uint32_t Scale(std::uint32_t product) { return product / 255; }
};

template <class Scaling>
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
    blended |= (Scaling::Scale(s * weight) + Scaling::Scale(d * rest)) << shift;
  }
  return blended;
}

#if defined(__SSE2__)
__m128i ScaleLanes(ShiftBy256 /*scaling*/, __m128i products) { return _mm_srli_epi16(products, 8); }

// Exact for products up to 255 * 255: (x + 1 + (x >> 8)) >> 8.
__m128i ScaleLanes(DivideBy255 /*scaling*/, __m128i products) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(products, _mm_set1_epi16(1)), _mm_srli_epi16(products, 8)), 8);
}

// Four pixels at once, two at a time widened to 16 bits a channel. Pixels of alpha 0 and 255 come
// out of the arithmetic changed (255 * 255 >> 8 is 254), so they are picked as they are.
template <class Scaling>
__m128i BlendFour(__m128i source, __m128i destination) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i all255 = _mm_set1_epi16(0xFF);
  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i alphaTwice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i alphas[2] = {_mm_unpacklo_epi32(alphaTwice, alphaTwice), _mm_unpackhi_epi32(alphaTwice, alphaTwice)};
  const __m128i sources[2] = {_mm_unpacklo_epi8(source, zero), _mm_unpackhi_epi8(source, zero)};
  const __m128i destinations[2] = {_mm_unpacklo_epi8(destination, zero), _mm_unpackhi_epi8(destination, zero)};
  __m128i halves[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i kept = ScaleLanes(Scaling{}, _mm_mullo_epi16(sources[half], _mm_or_si128(alphas[half], alphaLanes)));
    const __m128i under =
        ScaleLanes(Scaling{}, _mm_mullo_epi16(destinations[half], _mm_xor_si128(alphas[half], all255)));
    halves[half] = _mm_add_epi16(kept, under);
  }
  const __m128i blended = _mm_packus_epi16(halves[0], halves[1]);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i picked = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, blended));
  return _mm_or_si128(_mm_and_si128(clear, destination), _mm_andnot_si128(clear, picked));
}
#endif

template <class Scaling>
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
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), BlendFour<Scaling>(s, d));
  }
#endif
  for (; i < count; ++i) {
    destination[i] = BlendPixel<Scaling>(source[i], destination[i]);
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

}  // namespace

void BlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
  BlendRun<ShiftBy256>(source, destination, count);
}

void ScaleBlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
  BlendRun<DivideBy255>(source, destination, count);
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
    BlendRun<ShiftBy256>(source + (from - begin), destination + (from - begin), opaqueFrom - from);
    CopyRun(source + (opaqueFrom - begin), destination + (opaqueFrom - begin), opaqueTo - opaqueFrom);
    BlendRun<ShiftBy256>(source + (opaqueTo - begin), destination + (opaqueTo - begin), to - opaqueTo);
  }
}

void CopyRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch, int rows,
              int count) {
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    CopyRun(source, destination, count);
  }
}

}  // namespace jg
