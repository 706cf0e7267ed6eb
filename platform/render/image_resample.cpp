/*
 * Resizes an image in two passes, first along the rows and then down the columns, using per-axis
 * weights that TapsFor works out beforehand. Colours are multiplied by alpha before the first pass
 * and divided by it after the second. Everything between stays in floats, so rounding to bytes
 * happens once, at the end.
 */
#include "platform/render/image_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jg {
namespace {

// The source pixels that make one target pixel along one axis, with their weights.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// The weights of each tap add up to 1, apart from float rounding, which keeps brightness
// unchanged. Both sizes must be at least 1.
std::vector<Tap> TapsFor(int sourceSize, int targetSize) {
  std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
  const double scale = static_cast<double>(sourceSize) / targetSize;
  for (int t = 0; t < targetSize; ++t) {
    Tap& tap = taps[static_cast<std::size_t>(t)];
    // Equal sizes take this branch too, each pixel then being its own source with weight 1.
    if (scale >= 1.0) {
      // Shrinking: the box of source pixels under the target pixel, partial pixels in part.
      const double from = t * scale;
      // From 5 pixels to 2 the scale is 2.5: target 0 spans 0 to 2.5 and weighs pixels 0, 1 and 2
      // by 0.4, 0.4 and 0.2.
      const double to = from + scale;
      tap.first = static_cast<int>(std::floor(from));
      // `to` is exclusive, hence the minus one; the min stops rounding in t * scale from reaching
      // past the last source pixel.
      const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(to)) - 1);
      for (int s = tap.first; s <= last; ++s) {
        const double cover = std::min<double>(to, s + 1) - std::max<double>(from, s);
        tap.weights.push_back(static_cast<float>(cover / scale));
      }
    } else {
      // Growing: the two nearest source pixels by distance.
      const double centre = (t + 0.5) * scale - 0.5;
      // Lining up pixel centres, 2 pixels grown to 4 put target 1 at 0.25, so pixels 0 and 1 weigh
      // 0.75 and 0.25.
      const int low = static_cast<int>(std::floor(centre));
      const auto fraction = static_cast<float>(centre - low);
      tap.first = std::clamp(low, 0, sourceSize - 1);
      const int high = std::clamp(low + 1, 0, sourceSize - 1);
      // Outside the outermost source centres both neighbours clamp to one pixel, which then counts
      // in full; target 0 of that example lies at -0.25.
      if (high == tap.first) {
        tap.weights = {1.0f};
      } else {
        tap.weights = {1.0f - fraction, fraction};
      }
    }
  }
  return taps;
}

}  // namespace

Image ResampleImage(const Image& source, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Image target;
  target.width = width;
  target.height = height;
  target.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  if (source.width <= 0 || source.height <= 0) {
    return target;
  }
  // Alpha-weighted colours, resampled across, then down.
  std::vector<float> weighted(static_cast<std::size_t>(source.width) * source.height * 4);
  for (std::size_t i = 0; i < weighted.size(); i += 4) {
    const float alpha = source.rgba[i + 3] / 255.0f;
    // Colours stay on the 0 to 255 scale while alpha becomes 0 to 1, which is why only alpha is
    // multiplied by 255 at the end.
    for (std::size_t c = 0; c < 3; ++c) weighted[i + c] = source.rgba[i + c] * alpha;
    weighted[i + 3] = alpha;
  }
  const std::vector<Tap> across = TapsFor(source.width, width);
  const std::vector<Tap> down = TapsFor(source.height, height);
  std::vector<float> rows(static_cast<std::size_t>(width) * source.height * 4, 0.0f);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Tap& tap = across[static_cast<std::size_t>(x)];
      float* out = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const float* in = &weighted[(static_cast<std::size_t>(y) * source.width + tap.first + k) * 4];
        for (int c = 0; c < 4; ++c) out[c] += in[c] * tap.weights[k];
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const float* in = &rows[((tap.first + k) * static_cast<std::size_t>(width) + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += in[c] * tap.weights[k];
      }
      std::uint8_t* out = target.Pixel(x, y);
      const float alpha = std::clamp(sum[3], 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c) {
        // Opaque red averaged equally with a transparent pixel sums to 127.5 at alpha 0.5, and
        // dividing restores 255. With no alpha there is no colour to restore, so black is stored.
        const float colour = alpha > 0.0f ? sum[c] / alpha : 0.0f;
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(colour, 0.0f, 255.0f)));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return target;
}

}  // namespace jg
