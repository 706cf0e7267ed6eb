/*
 * Keeps a convex outline and replaces it only as a whole: SetBox goes through SetPoints, which
 * stores the points and calls OutlineChanged only after the check has passed.
 */
#include "platform/physics/polygon_collider.h"

#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/polygon_outline.h"

namespace jg {

PolygonCollider::PolygonCollider() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

bool PolygonCollider::SetPoints(std::vector<Vector2> points) {
  const OutlineProblem problem = PolygonOutline::Check(points);
  if (problem != OutlineProblem::None) {
    Log::Error("PolygonCollider on " + Object().Name() + " kept its outline: the new one " +
               std::string(PolygonOutline::Describe(problem)));
    return false;
  }
  points_ = std::move(points);
  OutlineChanged();
  return true;
}

// Width 2 and height 1 around the origin give x from -1 to 1 and y from -0.5 to 0.5,
// counter-clockwise. A zero width makes corners coincide, so SetPoints refuses it.
bool PolygonCollider::SetBox(float width, float height, Vector2 center) {
  const float halfWidth = width * 0.5f;
  const float halfHeight = height * 0.5f;
  return SetPoints({{center.x - halfWidth, center.y - halfHeight},
                    {center.x + halfWidth, center.y - halfHeight},
                    {center.x + halfWidth, center.y + halfHeight},
                    {center.x - halfWidth, center.y + halfHeight}});
}

}  // namespace jg
