#pragma once
// PolygonOutline: the rules a collider outline must keep for Box2D to accept it as a polygon, and the
// mapping of an outline into the frame of the body that carries it.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/vector.h"

namespace jg {

class SceneObject;

enum class OutlineProblem { None, TooFewPoints, TooManyPoints, TooSmall, NotConvex };

// Up to as many points as an outline may have, held in place: mapping an outline every physics step
// allocates nothing.
struct OutlinePoints {
  static constexpr std::size_t kCapacity = 8;  // PolygonOutline::kMaxPoints
  std::array<Vector2, kCapacity> points{};
  std::size_t count = 0;
  bool overflowed = false;  // more points were offered than fit; the outline is too long anyway

  std::span<const Vector2> View() const { return {points.data(), count}; }
};

class PolygonOutline {
 public:
  static constexpr std::size_t kMaxPoints = 8;  // b2_maxPolygonVertices
  // Box2D merges points closer than half its linear slop (5 mm); staying a full slop apart keeps
  // every point.
  static constexpr float kMinimumSpacing = 0.005f;

  // Either winding is fine; collinear points are allowed, a self-crossing outline is not.
  static OutlineProblem Check(std::span<const Vector2> points);
  // "is not convex", "has more than 8 points", ...
  static std::string_view Describe(OutlineProblem problem);

  // `points` in `owner`'s local space, as seen from `frame`'s world position and rotation. Every
  // scale and rotation between them (and `frame`'s own scale) ends up in the result, because a Box2D
  // body has a position and an angle but no scale.
  static std::vector<Vector2> InFrameOf(const SceneObject& owner, std::span<const Vector2> points,
                                        const SceneObject& frame);
  // The same into fixed storage; `mapped.overflowed` is set when `points` has more than 8.
  static void MapIntoFrame(const SceneObject& owner, std::span<const Vector2> points, const SceneObject& frame,
                           OutlinePoints& mapped);
};

}  // namespace jg
