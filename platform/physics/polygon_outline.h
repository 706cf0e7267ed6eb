#pragma once
// PolygonOutline: the rules a collider outline must keep for Box2D to accept it as a polygon, and the
// mapping of an outline into the frame of the body that carries it.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/vector.h"

namespace jg {

class SceneObject;

enum class OutlineProblem { None, TooFewPoints, TooManyPoints, TooSmall, NotConvex };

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
  // The same into `mapped`, which keeps its capacity: moving colliders allocates nothing.
  static void InFrameOf(const SceneObject& owner, std::span<const Vector2> points, const SceneObject& frame,
                        std::vector<Vector2>& mapped);
};

}  // namespace jg
