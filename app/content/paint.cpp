/*
 * Builds shapes as trees of closures that give signed distances a row at a time, and turns them
 * into blended pixels. Primitives wrap a distance formula, combinations wrap the functions of
 * their inputs, and nothing is evaluated until something is painted. Fill and FillSoft then walk
 * the canvas rows within the shape's bounds, turn distances into coverage from 0 to 1, and pass
 * each row to BlendRow, which asks the shader for colours. Bounds that are too small cut the
 * picture off, because pixels beyond them and a small margin are not visited. Scratch rows come
 * from per-thread stacks, so their users must finish in reverse order of starting.
 */
#include "app/content/paint.h"

#include "platform/render/shape_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>

namespace jg::paint {
namespace {

// Multiply by this to turn degrees into radians, divide by it to go back; Arc does both.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// The edges must differ, because their difference is the divisor. The curve is flat at both ends,
// so blends start and stop without a visible crease: a quarter of the way gives about 0.16,
// halfway 0.5.
float SmoothStep(float edge0, float edge1, float value) {
  const float t = std::clamp((value - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

ScreenRect Expanded(const ScreenRect& area, float by) {
  return {area.x - by, area.y - by, area.width + 2.0f * by, area.height + 2.0f * by};
}

ScreenRect Around(Vector2 center, Vector2 halfSize) {
  return {center.x - halfSize.x, center.y - halfSize.y, 2.0f * halfSize.x, 2.0f * halfSize.y};
}

// A rectangle of zero size still counts as a point here; Capsule and Polygon rely on that to
// gather their corners into bounds.
ScreenRect Joined(const ScreenRect& a, const ScreenRect& b) {
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  const float right = std::max(a.x + a.width, b.x + b.width);
  const float top = std::max(a.y + a.height, b.y + b.height);
  return {left, bottom, right - left, top - bottom};
}

// The projection onto the line is clamped to the segment, so points past an end measure to that
// end, which gives Capsule its round caps. When both ends coincide, t stays 0 and the capsule
// becomes a circle.
float SegmentDistance(Vector2 point, Vector2 from, Vector2 to) {
  const Vector2 along = to - from;
  const Vector2 offset = point - from;
  const float lengthSquared = Dot(along, along);
  const float t = lengthSquared > 0.0f ? std::clamp(Dot(offset, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return (offset - along * t).Length();
}

// Signed distance to a closed polygon; the sign comes from the crossing count, so winding and
// concavity do not matter.
float PolygonDistance(Vector2 point, const std::vector<Vector2>& corners) {
  float nearestSquared = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i and starts at the last corner, so the edge that closes the polygon is visited
  // first. The caller must pass at least one corner; Polygon lets through no fewer than three.
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vector2 edge = corners[j] - corners[i];
    const Vector2 offset = point - corners[i];
    const float t = std::clamp(Dot(offset, edge) / Dot(edge, edge), 0.0f, 1.0f);
    const Vector2 gap = offset - edge * t;
    nearestSquared = std::min(nearestSquared, Dot(gap, gap));
    const bool above = point.y >= corners[i].y;
    const bool belowNext = point.y < corners[j].y;
    const bool leftOfEdge = edge.x * offset.y > edge.y * offset.x;
    // Counts the edges hit by a ray running right from the point, one case for edges going up and
    // one for edges going down. The lower end counts and the upper does not, so a ray through a
    // corner shared by two rising edges flips the sign once, not twice.
    if ((above && belowNext && leftOfEdge) || (!above && !belowNext && !leftOfEdge)) {
      inside = !inside;
    }
  }
  const float distance = std::sqrt(nearestSquared);
  return inside ? -distance : distance;
}

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -450 wraps to -90
// and then becomes 270.
float PositiveAngle(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// A shape from the distance of one pixel; the row loop calls it inline.
template <class Distance>
Shape PerPixel(Distance distance, const ScreenRect& bounds) {
  return {[distance = std::move(distance)](const PixelRow& row, float* out) {
            for (int i = 0; i < row.count; ++i) {
              out[i] = distance(row[i]);
            }
          },
          bounds};
}

// Row buffers for the shapes and shaders being painted. Nested layers each hold their own level;
// the buffers stay allocated for the next row and the next picture. Each thread has its own.
template <class Value>
class RowBuffer {
 public:
  // Takes the next free level of this thread's stack. A level only grows, and only while no live
  // buffer uses it, so pointers held by outer layers stay valid. The contents are left over from
  // earlier use: write each element before reading it.
  explicit RowBuffer(int count) {
    auto& levels = Levels();
    if (levels.size() <= depth_) {
      levels.push_back(std::make_unique<std::vector<Value>>());
    }
    std::vector<Value>& level = *levels[depth_++];
    if (level.size() < static_cast<std::size_t>(count)) {
      level.resize(static_cast<std::size_t>(count));
    }
    data_ = level.data();
  }
  // Frees the level by count alone, so buffers must be destroyed in reverse order of creation and
  // on the thread that made them. Copying is barred because a copy would lower the count twice.
  ~RowBuffer() { --depth_; }
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;

  Value* Data() const { return data_; }
  Value& operator[](int i) const { return data_[i]; }

 private:
  static std::vector<std::unique_ptr<std::vector<Value>>>& Levels() {
    thread_local std::vector<std::unique_ptr<std::vector<Value>>> levels;
    return levels;
  }
  // Belongs to one Value type, like the levels, so float rows and Color rows are stacked
  // independently.
  static inline thread_local std::size_t depth_ = 0;
  Value* data_;
};

// Both shapes' distances over the row, folded pixel by pixel.
template <class Fold>
RowDistances Combined(RowDistances a, RowDistances b, Fold fold) {
  return [a = std::move(a), b = std::move(b), fold](const PixelRow& row, float* out) {
    a(row, out);
    // Taken only after a has finished, so the buffers a used inside are free again. b needs its
    // own row because out already holds a's distances.
    const RowBuffer<float> other(row.count);
    b(row, other.Data());
    for (int i = 0; i < row.count; ++i) {
      out[i] = fold(out[i], other[i]);
    }
  };
}

// One shape's distances over the row, changed pixel by pixel.
template <class Change>
RowDistances Changed(RowDistances d, Change change) {
  return [d = std::move(d), change](const PixelRow& row, float* out) {
    d(row, out);
    for (int i = 0; i < row.count; ++i) {
      out[i] = change(out[i]);
    }
  };
}

// Calls paint(x, y, distances) for every row of canvas pixels the rectangle touches, with the
// shape's distance of each pixel of the row; x is the canvas column of the row's first pixel.
template <class Paint>
void ForEachRow(const ImageCanvas& canvas, const ScreenRect& area, const Shape& shape, Paint paint) {
  // Rounds outwards to whole pixels, then clips to the canvas. An area from 4.3 to 7.3 covers
  // columns 4 to 7, with right at 8 as the exclusive end.
  const int left = std::max(0, static_cast<int>(std::floor(area.x)));
  const int bottom = std::max(0, static_cast<int>(std::floor(area.y)));
  const int right = std::min(canvas.Width(), static_cast<int>(std::ceil(area.x + area.width)));
  const int top = std::min(canvas.Height(), static_cast<int>(std::ceil(area.y + area.height)));
  const int count = right - left;
  // An area beside the canvas gives a negative count, which must not reach RowBuffer, where it
  // would be cast to a huge size. An area above or below needs no check, as the row loop simply
  // does not run.
  if (count <= 0) {
    return;
  }
  // Distances are sampled at pixel centres, hence the added half. The x values are the same for
  // each row, so they are worked out once.
  const RowBuffer<float> centres(count);
  for (int i = 0; i < count; ++i) {
    centres[i] = static_cast<float>(left + i) + 0.5f;
  }
  const RowBuffer<float> distances(count);
  for (int y = bottom; y < top; ++y) {
    const PixelRow row{centres.Data(), static_cast<float>(y) + 0.5f, count};
    shape.distances(row, distances.Data());
    paint(left, y, row, distances.Data());
  }
}

// Blends the covered stretch of one row: coverage[i] > 0 marks the pixels to paint, and the shader
// is asked only for the stretch between the first and the last of them.
void BlendRow(ImageCanvas& canvas, int left, int y, const PixelRow& row, const float* distance, const float* coverage,
              const Shader& shader) {
  // If no pixel is covered, first runs to the row's count, one past last, and the row is dropped
  // before the shader is called. Uncovered gaps within the stretch are still shaded but carry zero
  // coverage.
  int first = 0;
  while (first < row.count && !(coverage[first] > 0.0f)) ++first;
  int last = row.count - 1;
  while (last > first && !(coverage[last] > 0.0f)) --last;
  if (first > last) {
    return;
  }
  // Positions, distances, coverage and the canvas column must all shift by first together, or
  // colours would slide against the shape.
  const PixelRow stretch{row.x + first, row.y, last - first + 1};
  const RowBuffer<Color> colours(stretch.count);
  shader(stretch, distance + first, colours.Data());
  canvas.BlendRow(left + first, y, colours.Data(), coverage + first, stretch.count);
}

}  // namespace

// Takes red from the top byte and blue from the lowest: 0xB01238 gives red 176 / 255, about 0.69.
// Alpha is separate, so bits above the lower 24 are ignored.
Color Hex(std::uint32_t rgb, float alpha) {
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), alpha};
}

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

Color Darker(Color color, float amount) {
  const float keep = 1.0f - std::clamp(amount, 0.0f, 1.0f);
  return {color.r * keep, color.g * keep, color.b * keep, color.a};
}

// White borrows the colour's own alpha, so the blend changes brightness but not opacity.
Color Lighter(Color color, float amount) {
  const Color white{1.0f, 1.0f, 1.0f, color.a};
  return Color::Lerp(color, white, std::clamp(amount, 0.0f, 1.0f));
}

Shape Circle(Vector2 center, float radius) {
  return PerPixel([center, radius](Vector2 p) { return (p - center).Length() - radius; },
                  Around(center, {radius, radius}));
}

Shape Ellipse(Vector2 center, Vector2 radii) {
  return PerPixel([center, radii](Vector2 p) { return EllipseDistance(p - center, radii); }, Around(center, radii));
}

// The radius is held to half the shorter side, so a 38 by 14 box asked for a radius of 20 gets 7
// and ends in half circles.
Shape Box(const ScreenRect& area, float cornerRadius) {
  const Vector2 halfSize{area.width * 0.5f, area.height * 0.5f};
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
  const Vector2 center = area.Center();
  return PerPixel([center, halfSize, radius](Vector2 p) { return RoundedRectDistance(p - center, halfSize, radius); },
                  area);
}

Shape Capsule(Vector2 from, Vector2 to, float radius) {
  const ScreenRect ends = Joined(Around(from, {0.0f, 0.0f}), Around(to, {0.0f, 0.0f}));
  return PerPixel([from, to, radius](Vector2 p) { return SegmentDistance(p, from, to) - radius; },
                  Expanded(ends, radius));
}

Shape Polygon(std::vector<Vector2> corners) {
  if (corners.size() < 3) {
    // The largest float lies far outside the edge, so coverage comes out as 0 everywhere.
    return PerPixel([](Vector2) { return std::numeric_limits<float>::max(); }, {});
  }
  ScreenRect bounds = Around(corners.front(), {0.0f, 0.0f});
  for (const Vector2 corner : corners) {
    bounds = Joined(bounds, Around(corner, {0.0f, 0.0f}));
  }
  return PerPixel([corners = std::move(corners)](Vector2 p) { return PolygonDistance(p, corners); }, bounds);
}

// Corners alternate between the outer and inner radius, starting with a tip pointing straight up;
// a positive turn goes counter-clockwise. Five points give ten corners 36 degrees apart. Fewer
// than two points are raised to two.
Shape Star(Vector2 center, int points, float outerRadius, float innerRadius, float turnDegrees) {
  std::vector<Vector2> corners;
  const int count = std::max(points, 2) * 2;
  for (int i = 0; i < count; ++i) {
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    const float angle = (90.0f + turnDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * kDegrees;
    corners.push_back(center + Vector2{std::cos(angle), std::sin(angle)} * radius);
  }
  return Polygon(std::move(corners));
}

// A span over 360 becomes a full ring. An end angle below the start gives a span of 0, but the cap
// at the end angle is still drawn.
Shape Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float thickness) {
  const float span = std::clamp(toDegrees - fromDegrees, 0.0f, 360.0f);
  const auto pointAt = [center, radius](float degrees) {
    return center + Vector2{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)} * radius;
  };
  const Vector2 start = pointAt(fromDegrees);
  const Vector2 end = pointAt(toDegrees);
  const float halfThickness = thickness * 0.5f;
  return PerPixel(
      [=](Vector2 p) {
        const Vector2 offset = p - center;
        // Measures the angle from the arc's start, so one comparison works across the jump of
        // atan2 at 180 degrees. For an arc from 170 to 190, a pixel at -175 becomes 15, within the
        // span of 20.
        const float angle = PositiveAngle(std::atan2(offset.y, offset.x) / kDegrees - fromDegrees);
        if (angle <= span) {
          return std::abs(offset.Length() - radius) - halfThickness;
        }
        // Beyond the span the nearest part of the stroke is one of its two ends, which makes round
        // caps.
        return std::min((p - start).Length(), (p - end).Length()) - halfThickness;
      },
      Around(center, {radius + halfThickness, radius + halfThickness}));
}

// Samples the profile at whole pixels to find the top of the bounds, with a pixel to spare for
// peaks between samples. The distance ignores the sides, so the bounds alone end the hill there.
// The height function is called again at painting time, also slightly past the width if the canvas
// reaches that far.
Shape Below(float (*height)(float x), float width) {
  float highest = 0.0f;
  for (float x = 0.0f; x <= width; x += 1.0f) {
    highest = std::max(highest, height(x));
  }
  // Dividing by the slope turns the height gap into a distance across the hill line.
  return PerPixel(
      [height](Vector2 p) {
        // The slope is the rise across one pixel centred on p. On a slope of 1, a vertical gap of
        // 10 becomes a distance of about 7.1.
        const float slope = (height(p.x + 0.5f) - height(p.x - 0.5f));
        return (p.y - height(p.x)) / std::sqrt(1.0f + slope * slope);
      },
      {-1.0f, -1.0f, width + 2.0f, highest + 2.0f});
}

Shape Union(Shape a, Shape b) {
  const ScreenRect bounds = Joined(a.bounds, b.bounds);
  return {Combined(std::move(a.distances), std::move(b.distances), [](float da, float db) { return std::min(da, db); }),
          bounds};
}

Shape SmoothUnion(Shape a, Shape b, float blend) {
  // The melted seam reaches out by at most a quarter of the blend beyond either shape.
  const ScreenRect bounds = Expanded(Joined(a.bounds, b.bounds), blend * 0.25f);
  return {Combined(std::move(a.distances), std::move(b.distances),
                   [blend](float da, float db) {
                     // h is the weight of a. Where the distances differ by blend or more, it
                     // reaches 0 or 1 and the nearer shape is left as it was. Where they are
                     // equal, h is 0.5 and the result drops by a quarter of blend: 1.5 pixels for
                     // a blend of 6. The blend must be above zero, as it is a divisor.
                     const float h = std::clamp(0.5f + 0.5f * (db - da) / blend, 0.0f, 1.0f);
                     return db + (da - db) * h - blend * h * (1.0f - h);
                   }),
          bounds};
}

Shape Intersection(Shape a, Shape b) {
  const ScreenRect bounds = ScreenRect::Overlap(a.bounds, b.bounds);
  return {Combined(std::move(a.distances), std::move(b.distances), [](float da, float db) { return std::max(da, db); }),
          bounds};
}

// Negating the cut's distance turns it inside out, so what remains lies inside one shape and
// outside the other. Cutting adds nothing, so the first shape's bounds still hold.
Shape Difference(Shape from, Shape cut) {
  return {Combined(std::move(from.distances), std::move(cut.distances),
                   [](float da, float db) { return std::max(da, -db); }),
          from.bounds};
}

Shape Grown(Shape shape, float pixels) {
  // Shrinking keeps the old bounds, which are larger than needed but still enclose the shape.
  const ScreenRect bounds = Expanded(shape.bounds, std::max(pixels, 0.0f));
  return {Changed(std::move(shape.distances), [pixels](float d) { return d - pixels; }), bounds};
}

Shape Moved(Shape shape, Vector2 offset) {
  const ScreenRect bounds{shape.bounds.x + offset.x, shape.bounds.y + offset.y, shape.bounds.width,
                          shape.bounds.height};
  return {[d = std::move(shape.distances), offset](const PixelRow& row, float* out) {
            // Moves the question rather than the shape: with an offset of 8, the pixel at 30 asks
            // for the distance at 22. The shifted values need their own row because the caller
            // goes on using row.x for other shapes and the shader.
            const RowBuffer<float> shifted(row.count);
            for (int i = 0; i < row.count; ++i) {
              shifted[i] = row.x[i] - offset.x;
            }
            d(PixelRow{shifted.Data(), row.y - offset.y, row.count}, out);
          },
          bounds};
}

// Taking the absolute value makes both sides of the edge positive, so half the band falls inside
// the shape and half outside; the bounds grow by that outer half.
Shape Outline(Shape shape, float width) {
  const float half = width * 0.5f;
  const ScreenRect bounds = Expanded(shape.bounds, half);
  return {Changed(std::move(shape.distances), [half](float d) { return std::abs(d) - half; }), bounds};
}

Shader Solid(Color color) {
  return [color](Vector2, float) { return color; };
}

// Heights beyond the two ends keep the end colours. Equal heights would divide by zero, so they
// give the bottom colour everywhere.
Shader VerticalGradient(float bottomY, Color bottom, float topY, Color top) {
  return [=](Vector2 p, float) {
    const float t = topY != bottomY ? std::clamp((p.y - bottomY) / (topY - bottomY), 0.0f, 1.0f) : 0.0f;
    return Color::Lerp(bottom, top, t);
  };
}

Shader HorizontalGradient(float leftX, Color left, float rightX, Color right) {
  return [=](Vector2 p, float) {
    const float t = rightX != leftX ? std::clamp((p.x - leftX) / (rightX - leftX), 0.0f, 1.0f) : 0.0f;
    return Color::Lerp(left, right, t);
  };
}

Shader RadialGradient(Vector2 center, float radius, Color inner, Color outer) {
  return [=](Vector2 p, float) {
    const float t = radius > 0.0f ? std::clamp((p - center).Length() / radius, 0.0f, 1.0f) : 1.0f;
    return Color::Lerp(inner, outer, t);
  };
}

// The body colours the whole row first, then the rim is mixed over it by distance. With a width of
// 4, a pixel 3 inside the edge takes about 16% rim, and pixels on or past the edge take all of it.
// The width must be above zero to keep the two SmoothStep edges apart.
Shader Rimmed(Shader body, Color rim, float rimWidth) {
  return Shader(
      Shader::Rows([body = std::move(body), rim, rimWidth](const PixelRow& row, const float* distance, Color* out) {
        body(row, distance, out);
        for (int i = 0; i < row.count; ++i) {
          out[i] = Color::Lerp(out[i], rim, SmoothStep(-rimWidth, 0.0f, distance[i]));
        }
      }));
}

void Fill(ImageCanvas& canvas, const Shape& shape, const Shader& shader) {
  ForEachRow(canvas, Expanded(shape.bounds, 1.0f), shape, [&](int left, int y, const PixelRow& row, float* distance) {
    const RowBuffer<float> coverage(row.count);
    for (int i = 0; i < row.count; ++i) {
      // A one-pixel ramp smooths the edge: full coverage at half a pixel inside, 0.5 on the edge,
      // none at half a pixel outside. The bounds are widened by 1 so that this outer fringe is
      // painted too.
      coverage[i] = std::clamp(0.5f - distance[i], 0.0f, 1.0f);
    }
    BlendRow(canvas, left, y, row, distance, coverage.Data(), shader);
  });
}

void Fill(ImageCanvas& canvas, const Shape& shape, Color color) { Fill(canvas, shape, Solid(color)); }

void FillSoft(ImageCanvas& canvas, const Shape& shape, Color color, float softness) {
  // The floor of 1 keeps the SmoothStep edges apart at zero softness. The blur is centred on the
  // edge: softness 3 runs from full at 1.5 pixels inside to nothing at 1.5 outside.
  const float half = std::max(softness, 1.0f) * 0.5f;
  const Shader solid = Solid(color);
  ForEachRow(canvas, Expanded(shape.bounds, half + 1.0f), shape,
             [&](int left, int y, const PixelRow& row, float* distance) {
               const RowBuffer<float> coverage(row.count);
               for (int i = 0; i < row.count; ++i) {
                 coverage[i] = 1.0f - SmoothStep(-half, half, distance[i]);
               }
               BlendRow(canvas, left, y, row, distance, coverage.Data(), solid);
             });
}

// Paints at once, so call it before filling the shape, or the shadow lands on top.
void DropShadow(ImageCanvas& canvas, const Shape& shape, Vector2 offset, float softness, float opacity) {
  FillSoft(canvas, Moved(shape, offset), {0.05f, 0.03f, 0.12f, opacity}, softness);
}

// Half the width covers the inside of the edge, so a stroke drawn after the fill hides the fill's
// soft fringe.
void Stroke(ImageCanvas& canvas, const Shape& shape, float width, Color color) {
  Fill(canvas, Outline(shape, width), color);
}

void GlossyHighlight(ImageCanvas& canvas, Vector2 center, Vector2 radii, float opacity) {
  const float bottom = center.y - radii.y;
  const float top = center.y + radii.y;
  Fill(canvas, Ellipse(center, radii), [=](Vector2 p, float) {
    // Opacity climbs from 0 at the ellipse's bottom through half at its centre to the full value
    // at its top. The vertical radius must be above zero.
    const float t = SmoothStep(bottom, top, p.y);
    return Color{1.0f, 1.0f, 1.0f, opacity * t};
  });
}

// For size 20 the halo fades out between 2 and 12 pixels from the centre, the star's tips reach
// 20, and a disc of radius 4 fills its waist. The layers overlap, so a translucent colour is
// strongest in the middle.
void Sparkle(ImageCanvas& canvas, Vector2 center, float size, Color color) {
  FillSoft(canvas, Circle(center, size * 0.35f), WithAlpha(color, color.a * 0.45f), size * 0.5f);
  Fill(canvas, Star(center, 4, size, size * 0.2f), color);
  Fill(canvas, Circle(center, size * 0.2f), color);
}

}  // namespace jg::paint
