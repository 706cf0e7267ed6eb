/*
 * Decides whether points can form a Box2D polygon, and maps outlines into a body's frame. Check
 * tests the count first, then spacing and area, then convexity, and reports the first rule broken.
 * Both mapping functions do the same arithmetic; one returns a new vector, the other fills storage
 * the caller can reuse.
 */
#include "platform/physics/polygon_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/angle.h"
#include "platform/core/scene_object.h"

namespace jg {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Positive for counter-clockwise outlines, negative for clockwise ones. The 1 x 1 square around
// the origin adds 0.5 per edge, 2 in all, twice its area.
float TwiceSignedArea(std::span<const Vector2> points) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += Cross(points[i], points[(i + 1) % points.size()]);
  }
  return sum;
}

// Compares all pairs, not just neighbours, so a point repeated further along is found too. Check
// has already limited the count to 8, so at most 28 pairs.
bool PointsAreSpacedApart(std::span<const Vector2> points) {
  constexpr float minimumSquared = PolygonOutline::kMinimumSpacing * PolygonOutline::kMinimumSpacing;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const Vector2 gap = points[i] - points[j];
      if (gap.x * gap.x + gap.y * gap.y < minimumSquared) {
        return false;
      }
    }
  }
  return true;
}

// Convex and simple: every corner turns the same way, and the turns add up to exactly one revolution
// (a star turns the same way at every corner too, but goes round more than once).
bool IsConvex(std::span<const Vector2> points) {
  const std::size_t count = points.size();
  int turnSign = 0;
  float turning = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector2 in = points[(i + 1) % count] - points[i];
    const Vector2 out = points[(i + 2) % count] - points[(i + 1) % count];
    const float cross = Cross(in, out);
    const float dot = in.x * out.x + in.y * out.y;
    const float scale = in.Length() * out.Length();
    // The cross product is both edge lengths times the sine of the turn, so scaling the tolerance
    // by the lengths makes this a test of angle, whatever the outline's size.
    if (std::fabs(cross) <= 1e-6f * scale) {
      if (dot < 0.0f) {
        return false;  // the outline doubles back on itself
      }
      continue;  // a point on a straight edge
    }
    const int sign = cross > 0.0f ? 1 : -1;
    if (turnSign != 0 && sign != turnSign) {
      return false;
    }
    turnSign = sign;
    // A square adds four quarter turns, 2 pi. A five-pointed star adds five turns of 144 degrees,
    // 4 pi, and is refused. Clockwise outlines sum to -2 pi, hence the inner fabs below.
    turning += std::atan2(cross, dot);
  }
  return std::fabs(std::fabs(turning) - 2.0f * std::numbers::pi_v<float>) < 1e-3f;
}

}  // namespace

OutlineProblem PolygonOutline::Check(std::span<const Vector2> points) {
  if (points.size() < 3) {
    return OutlineProblem::TooFewPoints;
  }
  if (points.size() > kMaxPoints) {
    return OutlineProblem::TooManyPoints;
  }
  // The area test finds separate points on one line: (0,0), (1,0), (2,0) sum to 0. A symmetric bow
  // tie also cancels to 0, so it is reported as TooSmall, not NotConvex.
  if (!PointsAreSpacedApart(points) || std::fabs(TwiceSignedArea(points)) < kMinimumSpacing * kMinimumSpacing) {
    return OutlineProblem::TooSmall;
  }
  return IsConvex(points) ? OutlineProblem::None : OutlineProblem::NotConvex;
}

std::string_view PolygonOutline::Describe(OutlineProblem problem) {
  switch (problem) {
    case OutlineProblem::None: return "is a convex polygon";
    case OutlineProblem::TooFewPoints: return "has fewer than 3 points";
    case OutlineProblem::TooManyPoints: return "has more than 8 points";
    case OutlineProblem::TooSmall: return "has points closer than 5 mm, or no area";
    case OutlineProblem::NotConvex: return "is not convex";
  }
  return "is not a polygon";
}

std::vector<Vector2> PolygonOutline::InFrameOf(const SceneObject& owner, std::span<const Vector2> points,
                                               const SceneObject& frame) {
  const Vector3 origin = frame.Position();
  const float rotation = frame.Rotation();
  std::vector<Vector2> mapped;
  mapped.reserve(points.size());
  for (const Vector2 point : points) {
    // Only the frame's position and rotation are taken off. With the frame at (10,0) turned 90
    // degrees, world point (10,2) becomes (2,0).
    mapped.push_back(Rotated((owner.TransformPoint(Vector3(point)) - origin).XY(), -rotation));
  }
  return mapped;
}

void PolygonOutline::MapIntoFrame(const SceneObject& owner, std::span<const Vector2> points, const SceneObject& frame,
                                  OutlinePoints& mapped) {
  static_assert(OutlinePoints::kCapacity == kMaxPoints);
  const Vector3 origin = frame.Position();
  const float rotation = frame.Rotation();
  mapped.count = 0;
  // Extra points are dropped, so the caller must look at this flag before taking the result for
  // the whole outline.
  mapped.overflowed = points.size() > OutlinePoints::kCapacity;
  for (const Vector2 point : points.first(std::min(points.size(), OutlinePoints::kCapacity))) {
    mapped.points[mapped.count++] = Rotated((owner.TransformPoint(Vector3(point)) - origin).XY(), -rotation);
  }
}

}  // namespace jg
