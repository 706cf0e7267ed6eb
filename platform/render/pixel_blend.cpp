#include "platform/render/pixel_blend.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Functions built for AVX2 alone, called only once the processor is known to have it.
#define JG_WIDE_PIXELS __attribute__((target("avx2")))
#endif
#if defined(__GNUC__) || defined(__clang__)
#define JG_INLINE inline __attribute__((always_inline))
#else
#define JG_INLINE inline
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
JG_INLINE __m128i BlendFour(__m128i source, __m128i destination) {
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
JG_INLINE void BlendRunNarrow(const std::uint32_t* source, std::uint32_t* destination, int count) {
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

JG_INLINE void CopyRunNarrow(const std::uint32_t* source, std::uint32_t* destination, int count) {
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

#if defined(JG_WIDE_PIXELS)
// The same arithmetic as BlendFour, eight pixels at once: every step works within each 128-bit half,
// so the halves come out exactly as two groups of four would.
JG_WIDE_PIXELS __m256i ScaleLanes(ShiftBy256 /*scaling*/, __m256i products) { return _mm256_srli_epi16(products, 8); }

JG_WIDE_PIXELS __m256i ScaleLanes(DivideBy255 /*scaling*/, __m256i products) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(products, _mm256_set1_epi16(1)), _mm256_srli_epi16(products, 8)), 8);
}

template <class Scaling>
JG_WIDE_PIXELS JG_INLINE __m256i BlendEight(__m256i source, __m256i destination) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaLanes = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m256i all255 = _mm256_set1_epi16(0xFF);
  const __m256i alpha = _mm256_srli_epi32(source, 24);
  const __m256i alphaTwice = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
  const __m256i alphas[2] = {_mm256_unpacklo_epi32(alphaTwice, alphaTwice),
                             _mm256_unpackhi_epi32(alphaTwice, alphaTwice)};
  const __m256i sources[2] = {_mm256_unpacklo_epi8(source, zero), _mm256_unpackhi_epi8(source, zero)};
  const __m256i destinations[2] = {_mm256_unpacklo_epi8(destination, zero), _mm256_unpackhi_epi8(destination, zero)};
  __m256i halves[2];
  for (int half = 0; half < 2; ++half) {
    const __m256i kept =
        ScaleLanes(Scaling{}, _mm256_mullo_epi16(sources[half], _mm256_or_si256(alphas[half], alphaLanes)));
    const __m256i under =
        ScaleLanes(Scaling{}, _mm256_mullo_epi16(destinations[half], _mm256_xor_si256(alphas[half], all255)));
    halves[half] = _mm256_add_epi16(kept, under);
  }
  const __m256i blended = _mm256_packus_epi16(halves[0], halves[1]);
  const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
  const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
  const __m256i picked = _mm256_blendv_epi8(blended, source, opaque);
  return _mm256_blendv_epi8(picked, destination, clear);
}

template <class Scaling>
JG_WIDE_PIXELS JG_INLINE void BlendRunWide(const std::uint32_t* source, std::uint32_t* destination, int count) {
  if (count < 8) {
    // One group of eight, the lanes past the end neither read nor written.
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source), lanes);
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(destination), lanes);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(destination), lanes, BlendEight<Scaling>(s, d));
    return;
  }
  // The last eight, over pixels of the group before where the count is no multiple of eight, are
  // blended before anything is written: both then blend the same pixels over the same ones.
  const __m256i last =
      BlendEight<Scaling>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + count - 8)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + count - 8)));
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i + 8 < count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i alpha = _mm256_and_si256(s, alphaMask);
    const auto opaque = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)));
    if (opaque == 0xFFFFFFFFu) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), s);
      continue;
    }
    if (opaque == 0 && _mm256_testz_si256(alpha, alpha) != 0) {
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), BlendEight<Scaling>(s, d));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + count - 8), last);
}

JG_WIDE_PIXELS JG_INLINE void CopyRunWide(const std::uint32_t* source, std::uint32_t* destination, int count) {
  if (count < 8) {
    CopyRunNarrow(source, destination, count);
    return;
  }
  for (int i = 0; i + 8 < count; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
  }
  // The last eight, over pixels already copied where the count is no multiple of eight: copying
  // twice changes nothing.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + count - 8),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + count - 8)));
}

bool ProcessorHasWidePixels() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
#endif

bool WideAvailable() {
#if defined(JG_WIDE_PIXELS)
  static const bool available = ProcessorHasWidePixels();
  return available;
#else
  return false;
#endif
}

std::atomic<bool>& WideWanted() {
  static std::atomic<bool> wanted{true};
  return wanted;
}

bool UseWide() { return WideAvailable() && WideWanted().load(std::memory_order_relaxed); }

// A run of a row cut to the pixels [begin, end) laid: its first pixel counted from begin, and its
// length, none when it lies outside.
struct LaidRun {
  int offset;
  int count;
};

JG_INLINE LaidRun Cut(const PixelRun& run, int begin, int end) {
  const int from = std::max(begin, run.begin);
  return {from - begin, std::min(end, run.end) - from};
}

// Each row's runs, copied or blended by the kernel's own Copy and Blend; runs of a picture drawn
// whole need no cutting.
template <class Kernel, bool kWhole>
inline void LayRowsWith(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                        int rows, int begin, int end, const PictureRuns& runs, int firstRow) {
  const PixelRun* all = runs.runs.data();
  const int* starts = runs.rowStarts.data() + firstRow;
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    for (int index = starts[row]; index < starts[row + 1]; ++index) {
      const LaidRun laid =
          kWhole ? LaidRun{all[index].begin, all[index].end - all[index].begin} : Cut(all[index], begin, end);
      if (!kWhole && laid.count <= 0) continue;
      if (all[index].opaque) {
        Kernel::Copy(source + laid.offset, destination + laid.offset, laid.count);
      } else {
        Kernel::Blend(source + laid.offset, destination + laid.offset, laid.count);
      }
    }
  }
}

template <class Kernel>
inline void LayRowsCutOrWhole(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination,
                              int destinationPitch, int rows, int begin, int end, const PictureRuns& runs,
                              int firstRow) {
  if (begin == 0 && end == runs.width) {
    LayRowsWith<Kernel, true>(source, sourcePitch, destination, destinationPitch, rows, begin, end, runs, firstRow);
  } else {
    LayRowsWith<Kernel, false>(source, sourcePitch, destination, destinationPitch, rows, begin, end, runs, firstRow);
  }
}

struct NarrowKernel {
  static void Copy(const std::uint32_t* source, std::uint32_t* destination, int count) {
    CopyRunNarrow(source, destination, count);
  }
  static void Blend(const std::uint32_t* source, std::uint32_t* destination, int count) {
    BlendRunNarrow<ShiftBy256>(source, destination, count);
  }
};

#if defined(JG_WIDE_PIXELS)
struct WideKernel {
  JG_WIDE_PIXELS static void Copy(const std::uint32_t* source, std::uint32_t* destination, int count) {
    CopyRunWide(source, destination, count);
  }
  JG_WIDE_PIXELS static void Blend(const std::uint32_t* source, std::uint32_t* destination, int count) {
    BlendRunWide<ShiftBy256>(source, destination, count);
  }
};

// Flattened: the loop and both kernels inlined into one function built for AVX2.
JG_WIDE_PIXELS __attribute__((flatten)) void LayRowsWide(const std::uint32_t* source, int sourcePitch,
                                                         std::uint32_t* destination, int destinationPitch, int rows,
                                                         int begin, int end, const PictureRuns& runs, int firstRow) {
  LayRowsCutOrWhole<WideKernel>(source, sourcePitch, destination, destinationPitch, rows, begin, end, runs, firstRow);
}

JG_WIDE_PIXELS void FillRowsWide(std::uint32_t* destination, int destinationPitch, int rows, int count,
                                 std::uint32_t value) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
  for (int row = 0; row < rows; ++row, destination += destinationPitch) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), eight);
    }
    std::fill(destination + i, destination + count, value);
  }
}

template <class Scaling>
JG_WIDE_PIXELS void BlendRowWide(const std::uint32_t* source, std::uint32_t* destination, int count) {
  BlendRunWide<Scaling>(source, destination, count);
}

JG_WIDE_PIXELS void CopyRowsWide(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination,
                                 int destinationPitch, int rows, int count) {
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    CopyRunWide(source, destination, count);
  }
}
#endif

enum class PixelKind { kClear, kOpaque, kSoft };

PixelKind KindOf(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  return alpha == 0 ? PixelKind::kClear : alpha == 255 ? PixelKind::kOpaque : PixelKind::kSoft;
}

// Opaque or clear stretches shorter than this are cheaper blended with their neighbours than cut out.
constexpr int kShortestOwnRun = 16;

void FindRunsOfRow(const std::uint32_t* row, int width, std::vector<PixelRun>& runs) {
  int blendBegin = -1;
  for (int x = 0; x < width;) {
    const PixelKind kind = KindOf(row[x]);
    int end = x + 1;
    while (end < width && KindOf(row[end]) == kind) ++end;
    const bool longEnough = end - x >= kShortestOwnRun;
    const bool own = (kind == PixelKind::kOpaque && longEnough) ||
                     (kind == PixelKind::kClear && (longEnough || x == 0 || end == width));
    if (own) {
      if (blendBegin >= 0) runs.push_back({blendBegin, x, false});
      if (kind == PixelKind::kOpaque) runs.push_back({x, end, true});
      blendBegin = -1;
    } else if (blendBegin < 0) {
      blendBegin = x;
    }
    x = end;
  }
  if (blendBegin >= 0) runs.push_back({blendBegin, width, false});
}

// Blended runs shorter than a group of eight are widened to eight over their neighbours (blending an
// opaque pixel or a clear one gives what copying it or passing over it would), so that every group
// is blended whole, with no masked loads. Copied runs left shorter than their own length are blended
// with their neighbour.
void WidenShortBlends(std::vector<PixelRun>& runs, std::size_t first, int width) {
  constexpr int kGroup = 8;
  if (width < kGroup) return;
  std::size_t kept = first;  // runs[first, kept) are done
  for (std::size_t at = first; at < runs.size(); ++at) {
    PixelRun run = runs[at];
    if (kept > first) run.begin = std::max(run.begin, runs[kept - 1].end);  // taken by a widened run
    if (run.begin >= run.end) continue;
    if (run.opaque && run.end - run.begin < kShortestOwnRun) run.opaque = false;
    if (!run.opaque && run.end - run.begin < kGroup) {
      run.end = std::min(width, run.begin + kGroup);
      run.begin = run.end - kGroup;
    }
    while (!run.opaque && kept > first && runs[kept - 1].end >= run.begin) {
      PixelRun& before = runs[kept - 1];
      if (before.opaque && run.begin - before.begin >= kShortestOwnRun) {
        before.end = run.begin;  // a copied run gives way and stays
        break;
      }
      run.begin = before.begin;  // joined
      --kept;
    }
    runs[kept++] = run;
  }
  runs.resize(kept);
}
}  // namespace

void FillRows(std::uint32_t* destination, int destinationPitch, int rows, int count, std::uint32_t value) {
#if defined(JG_WIDE_PIXELS)
  if (UseWide()) {
    FillRowsWide(destination, destinationPitch, rows, count, value);
    return;
  }
#endif
  for (int row = 0; row < rows; ++row, destination += destinationPitch) {
    std::fill_n(destination, count, value);
  }
}

bool WidePixelPathsAvailable() { return WideAvailable(); }

void UseWidePixelPaths(bool wide) { WideWanted().store(wide, std::memory_order_relaxed); }

void BlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
#if defined(JG_WIDE_PIXELS)
  if (UseWide()) {
    BlendRowWide<ShiftBy256>(source, destination, count);
    return;
  }
#endif
  BlendRunNarrow<ShiftBy256>(source, destination, count);
}

void ScaleBlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
#if defined(JG_WIDE_PIXELS)
  if (UseWide()) {
    BlendRowWide<DivideBy255>(source, destination, count);
    return;
  }
#endif
  BlendRunNarrow<DivideBy255>(source, destination, count);
}

PictureRuns FindPictureRuns(const std::uint32_t* pixels, int width, int height, int pitchPixels) {
  PictureRuns found;
  found.width = width;
  found.rowStarts.reserve(static_cast<std::size_t>(std::max(height, 0)) + 1);
  found.rowStarts.push_back(0);
  for (int y = 0; y < height; ++y) {
    const std::size_t first = found.runs.size();
    FindRunsOfRow(pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels, width, found.runs);
    WidenShortBlends(found.runs, first, width);
    found.rowStarts.push_back(static_cast<int>(found.runs.size()));
  }
  return found;
}

void LayRowsOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                 int rows, int begin, int end, const PictureRuns& runs, int firstRow) {
#if defined(JG_WIDE_PIXELS)
  if (UseWide()) {
    LayRowsWide(source, sourcePitch, destination, destinationPitch, rows, begin, end, runs, firstRow);
    return;
  }
#endif
  LayRowsCutOrWhole<NarrowKernel>(source, sourcePitch, destination, destinationPitch, rows, begin, end, runs, firstRow);
}

void CopyRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch, int rows,
              int count) {
#if defined(JG_WIDE_PIXELS)
  if (UseWide()) {
    CopyRowsWide(source, sourcePitch, destination, destinationPitch, rows, count);
    return;
  }
#endif
  for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
    CopyRunNarrow(source, destination, count);
  }
}

}  // namespace jg
