/*
 * Paints shapes into an RGBA byte image by visiting the pixels of a bounding box and blending the
 * colour into each by how much of it the shape covers. Ellipses and rounded rectangles take that
 * coverage from a signed distance measured at the pixel's centre, while the gradient varies the
 * colour instead. These shapes end in BlendPixel, which clips and passes on to BlendOver; BlendRow
 * does the same for a prepared row. Callers count y from the bottom but the image is addressed
 * from the top, so single-pixel access flips y.
 */
#include "platform/render/image_canvas.h"

#include "platform/render/shape_distance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace jg {
namespace {

// Rounds half away from zero, as std::lround does, without the library call every channel of every
// painted pixel used to pay: below 256 a float's fraction subtracts exactly.
std::uint8_t ToByte(float channel) {
  const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  // The clamp lets a NaN through, and this negated comparison catches it before the cast to int,
  // which is undefined for it.
  if (!(scaled >= 0.0f)) {
    return static_cast<std::uint8_t>(std::lround(scaled));  // not a number: whatever it always gave
  }
  // Channel 0.5 scales to 127.5: the whole part is 127, the remainder 0.5, and the byte becomes
  // 128.
  const int whole = static_cast<int>(scaled);
  return static_cast<std::uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// byte / 255.0f for every byte, worked out once: painting reads it four times per blended pixel.
const std::array<float, 256>& ByteFractions() {
  static const std::array<float, 256> fractions = [] {
    std::array<float, 256> all{};
    for (int byte = 0; byte < 256; ++byte) {
      all[static_cast<std::size_t>(byte)] = static_cast<float>(byte) / 255.0f;
    }
    return all;
  }();
  return fractions;
}

// Signed distances are in pixels; a pixel half inside an edge is half covered.
float CoverageFromDistance(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

}  // namespace

ImageCanvas::ImageCanvas(int width, int height) {
  // A negative size gives an empty canvas; cast to size_t below, it would ask for an enormous
  // buffer.
  image_.width = std::max(width, 0);
  image_.height = std::max(height, 0);
  image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
}

void ImageCanvas::Fill(Color color) {
  const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (std::size_t i = 0; i < image_.rgba.size(); i += 4) {
    std::copy(bytes, bytes + 4, image_.rgba.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

template <class Paint>
void ImageCanvas::ForEachPixelIn(const ScreenRect& area, Paint paint) {
  // Floor and ceil widen the area to whole pixels: x 2.3 with width 4 covers columns 2 to 6, so
  // edge columns touched only in part are painted too.
  const int left = std::max(0, static_cast<int>(std::floor(area.x)));
  const int bottom = std::max(0, static_cast<int>(std::floor(area.y)));
  const int right = std::min(image_.width, static_cast<int>(std::ceil(area.x + area.width)));
  const int top = std::min(image_.height, static_cast<int>(std::ceil(area.y + area.height)));
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      paint(x, y, Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    }
  }
}

void ImageCanvas::FillCircle(Vector2 center, float radius, Color color) {
  FillEllipse(center, {radius, radius}, color);
}

void ImageCanvas::FillEllipse(Vector2 center, Vector2 radii, Color color) {
  if (radii.x <= 0.0f || radii.y <= 0.0f) {
    return;
  }
  // The extra pixel on each side leaves room for the soft edge, as coverage reaches zero only half
  // a pixel outside the outline.
  const ScreenRect box{center.x - radii.x - 1.0f, center.y - radii.y - 1.0f, 2.0f * radii.x + 2.0f,
                       2.0f * radii.y + 2.0f};
  ForEachPixelIn(box, [&](int x, int y, Vector2 pixel) {
    BlendPixel(x, y, color, CoverageFromDistance(EllipseDistance(pixel - center, radii)));
  });
}

void ImageCanvas::FillRoundedRect(const ScreenRect& area, float cornerRadius, Color color) {
  const Vector2 halfSize{area.width * 0.5f, area.height * 0.5f};
  // A corner cannot exceed half the shorter side: a 100 x 20 rectangle asked for radius 30 gets
  // 10.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
  const Vector2 center = area.Center();
  const ScreenRect box{area.x - 1.0f, area.y - 1.0f, area.width + 2.0f, area.height + 2.0f};
  ForEachPixelIn(box, [&](int x, int y, Vector2 pixel) {
    BlendPixel(x, y, color, CoverageFromDistance(RoundedRectDistance(pixel - center, halfSize, radius)));
  });
}

void ImageCanvas::FillVerticalGradient(const ScreenRect& area, Color bottom, Color top) {
  ForEachPixelIn(area, [&](int x, int y, Vector2 pixel) {
    // Measured at pixel centres, a gradient 10 pixels high that starts on a whole pixel runs from
    // t 0.05 in its lowest row to 0.95 in its highest.
    const float t = area.height > 0.0f ? std::clamp((pixel.y - area.y) / area.height, 0.0f, 1.0f) : 0.0f;
    BlendPixel(x, y, Color::Lerp(bottom, top, t));
  });
}

namespace {

// Straight alpha "over": what sprites expect when they are blended again on screen.
inline void BlendOver(std::uint8_t* pixel, Color color, float sourceAlpha, const std::array<float, 256>& fraction) {
  const float destinationAlpha = fraction[pixel[3]];
  // Half-opaque red over opaque green gives outAlpha 1 and red and green of 0.5 each. Over a fully
  // transparent pixel the division by outAlpha returns the source colour undimmed. Both callers
  // turn away a source alpha of zero, which would make that division 0 / 0 there.
  const float outAlpha = sourceAlpha + destinationAlpha * (1.0f - sourceAlpha);
  const float source[3] = {color.r, color.g, color.b};
  for (int channel = 0; channel < 3; ++channel) {
    const float destination = fraction[pixel[channel]];
    const float blended =
        (source[channel] * sourceAlpha + destination * destinationAlpha * (1.0f - sourceAlpha)) / outAlpha;
    pixel[channel] = ToByte(blended);
  }
  pixel[3] = ToByte(outAlpha);
}

}  // namespace

void ImageCanvas::BlendPixel(int x, int y, Color color, float coverage) {
  const float sourceAlpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || sourceAlpha <= 0.0f) {
    return;
  }
  BlendOver(PixelBytes(x, y), color, sourceAlpha, ByteFractions());
}

void ImageCanvas::BlendRow(int x, int y, const Color* colors, const float* coverage, int count) {
  if (y < 0 || y >= image_.height) {
    return;
  }
  // Trims the run to the canvas: x -3 with count 10 on a canvas 5 wide leaves i from 3 to 7, which
  // are columns 0 to 4.
  const int first = std::max(0, -x);
  const int end = std::min(count, image_.width - x);
  const std::array<float, 256>& fraction = ByteFractions();
  for (int i = first; i < end; ++i) {
    const float sourceAlpha = std::clamp(colors[i].a * coverage[i], 0.0f, 1.0f);
    // Comparing NaN gives false, so such coverage is dropped here; testing coverage by itself also
    // stops a negative one.
    if (coverage[i] > 0.0f && sourceAlpha > 0.0f) {
      BlendOver(PixelBytes(x + i, y), colors[i], sourceAlpha, fraction);
    }
  }
}

Color ImageCanvas::PixelAt(int x, int y) const {
  // The caller keeps x and y on the canvas, as this method does no clipping of its own.
  const std::uint8_t* pixel = image_.Pixel(x, image_.height - 1 - y);
  return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

}  // namespace jg
