#pragma once
// Paint: the shape toolkit the game's art is drawn with, on top of ImageCanvas. A shape is a signed
// distance in pixels (negative inside), so one outline gives its fill, its stroke, a soft shadow or a
// glow just by reading the distance differently. Pixels are y-up like the canvas.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/vector.h"
#include "platform/render/image_canvas.h"
#include "platform/render/renderer.h"

namespace jg::paint {

// Painting works a row of pixels at a time, so each layer of a shape is one call per row and its
// per-pixel arithmetic sits in a tight loop the compiler can see through. A row holds the x of each
// pixel centre (a moved shape reads shifted ones) at one y.
struct PixelRow {
  const float* x;
  float y;
  int count;

  Vector2 operator[](int i) const { return {x[i], y}; }
};

// Writes the signed distance of each pixel of the row to out[0, count).
using RowDistances = std::function<void(const PixelRow& row, float* out)>;

struct Shape {
  RowDistances distances;
  // Nothing of the shape lies outside; painting visits only these pixels.
  ScreenRect bounds;
};

// The colour of a covered pixel, from its position and its distance to the edge (negative inside).
// Any callable Color(Vector2 pixel, float distance) makes one; it is called in a loop over the row.
class Shader {
 public:
  using Rows = std::function<void(const PixelRow& row, const float* distance, Color* out)>;

  template <class PerPixel>
  requires std::is_invocable_r_v<Color, const PerPixel&, Vector2, float> Shader(
      PerPixel colour)  // NOLINT(google-explicit-constructor): lambdas stand in for shaders
      : rows_([colour = std::move(colour)](const PixelRow& row, const float* distance, Color* out) {
          for (int i = 0; i < row.count; ++i) {
            out[i] = colour(row[i], distance[i]);
          }
        }) {}

  explicit Shader(Rows rows) : rows_(std::move(rows)) {}

  // Colours for each pixel of the row, given their distances.
  void operator()(const PixelRow& row, const float* distance, Color* out) const { rows_(row, distance, out); }

 private:
  Rows rows_;
};

// Colours written as a designer's swatch, 0xRRGGBB.
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
Color WithAlpha(Color color, float alpha);
Color Darker(Color color, float amount);
Color Lighter(Color color, float amount);

// Primitives.
Shape Circle(Vector2 center, float radius);
Shape Ellipse(Vector2 center, Vector2 radii);
Shape Box(const ScreenRect& area, float cornerRadius);
// A thick line with round ends.
Shape Capsule(Vector2 from, Vector2 to, float radius);
// Corners in order, either winding; may be concave. Fewer than three cover nothing.
Shape Polygon(std::vector<Vector2> corners);
Shape Star(Vector2 center, int points, float outerRadius, float innerRadius, float turnDegrees = 0.0f);
// A stroke along a circle from one angle to the other, counter-clockwise, with round ends.
Shape Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float thickness);
// Everything below a height profile (a hill line) across `width` pixels.
Shape Below(float (*height)(float x), float width);

// Combinations.
Shape Union(Shape a, Shape b);
// Melts the two together over about `blend` pixels: blobs, clouds.
Shape SmoothUnion(Shape a, Shape b, float blend);
Shape Intersection(Shape a, Shape b);
Shape Difference(Shape from, Shape cut);
// Grows (or with a negative amount shrinks) the shape, rounding its corners.
Shape Grown(Shape shape, float pixels);
Shape Moved(Shape shape, Vector2 offset);
// A band of this width centred on the edge.
Shape Outline(Shape shape, float width);

// Shaders.
Shader Solid(Color color);
Shader VerticalGradient(float bottomY, Color bottom, float topY, Color top);
Shader HorizontalGradient(float leftX, Color left, float rightX, Color right);
Shader RadialGradient(Vector2 center, float radius, Color inner, Color outer);
// The body shader, turning to `rim` over the last `rimWidth` pixels inside the edge.
Shader Rimmed(Shader body, Color rim, float rimWidth);

// Painting, blended over what is there.
void Fill(ImageCanvas& canvas, const Shape& shape, const Shader& shader);
void Fill(ImageCanvas& canvas, const Shape& shape, Color color);
// The edge blurred over `softness` pixels: shadows and glows.
void FillSoft(ImageCanvas& canvas, const Shape& shape, Color color, float softness);

// Finishing touches.
void DropShadow(ImageCanvas& canvas, const Shape& shape, Vector2 offset, float softness, float opacity);
void Stroke(ImageCanvas& canvas, const Shape& shape, float width, Color color);
// A white sheen strongest at its top, fading out downwards: the glossy look of jelly and candy.
void GlossyHighlight(ImageCanvas& canvas, Vector2 center, Vector2 radii, float opacity);
// A four-point glint with a soft halo.
void Sparkle(ImageCanvas& canvas, Vector2 center, float size, Color color);

}  // namespace jg::paint
