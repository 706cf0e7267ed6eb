/*
 * Paints the icon in layers from back to front: a rounded tile of sky, a soft shadow, then the
 * jelly's body and face from the art library. DrawSprite walks the canvas pixels a sprite covers
 * and asks Sample for the colour of each, which scales the art to any icon size. Positions are
 * fractions of the icon's side, counted from the bottom-left.
 */
#include "app/content/app_icon.h"

#include <algorithm>
#include <cmath>

#include "app/content/art_library.h"
#include "app/content/paint.h"
#include "platform/render/image_canvas.h"

namespace jg {
namespace {

// Bilinear sample of a picture whose rows run from the top, at (u, v) in 0..1 from the bottom-left.
Color Sample(const Image& image, float u, float v) {
  // The half pixel moves from edges to pixel centres: in a picture 4 wide, u = 0.5 gives x = 1.5,
  // an even mix of columns 1 and 2. Clamping repeats the border pixels outward.
  const float x = std::clamp(u * static_cast<float>(image.width) - 0.5f, 0.0f, static_cast<float>(image.width - 1));
  const float y =
      std::clamp((1.0f - v) * static_cast<float>(image.height) - 0.5f, 0.0f, static_cast<float>(image.height - 1));
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, image.width - 1);
  const int y1 = std::min(y0 + 1, image.height - 1);
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  // Premultiplied, so transparent neighbours do not bleed their colour into the edge.
  float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const auto add = [&](int px, int py, float weight) {
    const std::uint8_t* pixel = image.Pixel(px, py);
    const float alpha = static_cast<float>(pixel[3]) / 255.0f * weight;
    for (int channel = 0; channel < 3; ++channel) {
      sum[channel] += static_cast<float>(pixel[channel]) / 255.0f * alpha;
    }
    sum[3] += alpha;
  };
  add(x0, y0, (1.0f - fx) * (1.0f - fy));
  add(x1, y0, fx * (1.0f - fy));
  add(x0, y1, (1.0f - fx) * fy);
  add(x1, y1, fx * fy);
  // All four neighbours are transparent, so there is no colour to recover and the division below
  // would be by zero.
  if (sum[3] <= 0.0f) {
    return {0.0f, 0.0f, 0.0f, 0.0f};
  }
  return {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3]};
}

// Draws a sprite with its pivot at `anchor`, `scale` canvas pixels per picture pixel.
void DrawSprite(ImageCanvas& canvas, const Sprite& sprite, Vector2 anchor, float scale) {
  const Image& image = sprite.Pixels();
  const float width = static_cast<float>(image.width) * scale;
  const float height = static_cast<float>(image.height) * scale;
  const float left = anchor.x - sprite.Pivot().x * width;
  const float bottom = anchor.y - sprite.Pivot().y * height;
  for (int y = std::max(0, static_cast<int>(bottom));
       y < std::min(canvas.Height(), static_cast<int>(bottom + height) + 1); ++y) {
    for (int x = std::max(0, static_cast<int>(left)); x < std::min(canvas.Width(), static_cast<int>(left + width) + 1);
         ++x) {
      const float u = (static_cast<float>(x) + 0.5f - left) / width;
      const float v = (static_cast<float>(y) + 0.5f - bottom) / height;
      // The loop bounds are rounded outward, so pixels whose centre lies just outside the sprite
      // are dropped here.
      if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) {
        canvas.BlendPixel(x, y, Sample(image, u, v));
      }
    }
  }
}

}  // namespace

Image DrawAppIcon(int size) {
  ImageCanvas canvas(size, size);
  const auto full = static_cast<float>(size);
  const ScreenRect tile{full * 0.03f, full * 0.03f, full * 0.94f, full * 0.94f};
  ImageCanvas sky(size, size);
  sky.FillVerticalGradient(tile, paint::Hex(0x7FD3FF), paint::Hex(0x2F6FE0));
  // The sky is cut to a rounded tile, the shape desktop menus expect: the tile's coverage is its alpha.
  canvas.FillRoundedRect(tile, full * 0.2f, paint::Hex(0x2F6FE0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Color tileColor = canvas.PixelAt(x, y);
      if (tileColor.a > 0.0f) {
        Color skyColor = sky.PixelAt(x, y);
        skyColor.a = tileColor.a;
        canvas.BlendPixel(x, y, skyColor);
      }
    }
  }
  // Drawn before the body, which then covers the part of the shadow it stands on.
  canvas.FillEllipse({full * 0.5f, full * 0.17f}, {full * 0.3f, full * 0.05f}, paint::Hex(0x1A3C8C, 0.35f));
  const auto body = ArtLibrary::Get("jelly_body");
  // Makes the body 62% of the icon's width whatever the size of its art: a 256 icon and a picture
  // 512 wide give a scale of 0.31.
  const float scale = full * 0.62f / static_cast<float>(body->Pixels().width);
  // DrawSprite subtracts the pivot's share of the height again, so the picture's lower edge lands
  // at 16% of the icon.
  const Vector2 anchor{full * 0.5f, full * 0.16f + body->Pivot().y * static_cast<float>(body->Pixels().height) * scale};
  DrawSprite(canvas, *body, anchor, scale);
  // The face shares the body's anchor and scale, so the pivots of the two sprites decide how they
  // line up.
  DrawSprite(canvas, *ArtLibrary::Get("jelly_face"), anchor, scale);
  return canvas.Pixels();
}

}  // namespace jg
