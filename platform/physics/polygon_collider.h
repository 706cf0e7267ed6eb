#pragma once
// PolygonCollider: a convex polygon collider, 1 x 1 m square around the object's origin until told
// otherwise. Points are in the object's local space, so the scale of the object and of its parents
// applies, as it does to what is drawn there.

#include <span>
#include <vector>

#include "platform/physics/collider.h"

namespace jg {

class PolygonCollider final : public Collider {
 public:
  PolygonCollider();

  // False (with an error in the log, the outline unchanged) unless the points form a convex polygon
  // of 3 to 8 points at least 5 mm apart.
  bool SetPoints(std::vector<Vector2> points);
  // A width x height rectangle around `center`.
  bool SetBox(float width, float height, Vector2 center = {});

  const std::vector<Vector2>& Points() const { return points_; }
  std::span<const Vector2> Outline() const override { return points_; }

 private:
  std::vector<Vector2> points_;
};

}  // namespace jg
