#pragma once
// ImageCanvas: paints the game's art in code. Shapes are antialiased and blended over what is already
// there. Coordinates are pixels with the origin at the bottom-left and y up, like sprites and the
// screen; pixel (x, y) covers [x, x+1) x [y, y+1).

#include <memory>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

class ImageCanvas {
 public:
  // Starts fully transparent.
  ImageCanvas(int width, int height);

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const Image& Pixels() const { return image_; }
  // The finished picture, ready for a Sprite.
  std::shared_ptr<const Image> Share() const { return std::make_shared<const Image>(image_); }

  // Replaces every pixel, no blending.
  void Fill(Color color);
  void FillCircle(Vector2 center, float radius, Color color);
  void FillEllipse(Vector2 center, Vector2 radii, Color color);
  void FillRoundedRect(const ScreenRect& area, float cornerRadius, Color color);
  // From `bottom` at the lower edge to `top` at the upper edge.
  void FillVerticalGradient(const ScreenRect& area, Color bottom, Color top);
  // Blends the colour over one pixel, its alpha scaled by the coverage (0..1).
  void BlendPixel(int x, int y, Color color, float coverage = 1.0f);
  // BlendPixel along row y for the `count` pixels from column x on, each with its own colour and
  // coverage; pixels without coverage (zero, negative or not a number) are left alone.
  void BlendRow(int x, int y, const Color* colors, const float* coverage, int count);
  Color PixelAt(int x, int y) const;

 private:
  // Calls paint(x, y, pixelCenter) for every pixel the rectangle touches, clipped to the canvas.
  template <class Paint>
  void ForEachPixelIn(const ScreenRect& area, Paint paint);
  std::uint8_t* PixelBytes(int x, int y) { return image_.Pixel(x, image_.height - 1 - y); }

  Image image_;
};

}  // namespace jg
