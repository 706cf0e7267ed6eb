/*
 * Works out a UI element's screen rectangle from the frame its parent hands down. Frame climbs the
 * parent chain through FrameOf until it meets a canvas or the root, and Place then runs for each
 * RectTransform on the way back down. Nothing is kept between calls, so a query sees the current
 * anchors, sizes, positions and scales, at the cost of the whole walk.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace jg {
namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

// Anchors set past each other would give a negative size; keep it a rectangle with positive size.
jg::ScreenRect Normalized(jg::ScreenRect rect) {
  if (rect.width < 0.0f) {
    // An x of 50 with a width of -20 becomes 30 with 20: the same two edges.
    rect.x += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0.0f) {
    rect.y += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

}  // namespace

void RectTransform::StretchToParent() {
  SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  sizeDelta = {0.0f, 0.0f};
}

Vector2 RectTransform::AnchoredPosition() const { return Object().LocalPosition().XY(); }

void RectTransform::SetAnchoredPosition(Vector2 position) {
  const Vector3 local = Object().LocalPosition();
  // Depth is not part of the layout, so the object's own z is kept.
  Object().SetLocalPosition({position.x, position.y, local.z});
}

LayoutFrame RectTransform::Place(const LayoutFrame& parent) const {
  const jg::ScreenRect& area = parent.rect;
  const Vector2 unit = parent.PixelsPerUnit();
  const Vector3 position = Object().LocalPosition();
  const Vector3 localScale = Object().LocalScale();

  const float anchorLeft = area.x + anchorMin.x * area.width;
  const float anchorRight = area.x + anchorMax.x * area.width;
  const float anchorBottom = area.y + anchorMin.y * area.height;
  const float anchorTop = area.y + anchorMax.y * area.height;

  // Mirroring scales count by their size only: UI layouts are never flipped.
  const float width = (anchorRight - anchorLeft + sizeDelta.x * unit.x) * std::abs(localScale.x);
  const float height = (anchorTop - anchorBottom + sizeDelta.y * unit.y) * std::abs(localScale.y);
  // With a parent spanning 0 to 400, anchors and pivot at 0.5, position 10 and 2 pixels per unit,
  // the pivot lands at 220. A size of 100 units is 200 pixels, so the left edge is at 120.
  const float pivotX = Lerp(anchorLeft, anchorRight, pivot.x) + position.x * unit.x;
  const float pivotY = Lerp(anchorBottom, anchorTop, pivot.y) + position.y * unit.y;

  LayoutFrame frame;
  frame.rect = Normalized({pivotX - width * pivot.x, pivotY - height * pivot.y, width, height});
  frame.canvasScale = parent.canvasScale;
  frame.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
  return frame;
}

LayoutFrame RectTransform::Frame() const { return FrameOf(Object()); }

LayoutFrame RectTransform::FrameOf(const SceneObject& object) {
  // Tested before the parent, so whatever stands above a canvas has no influence on its frame.
  if (object.GetComponent<Canvas>() != nullptr) {
    return Canvas::ScreenFrame();
  }
  const LayoutFrame parentFrame = object.Parent() != nullptr ? FrameOf(*object.Parent()) : Canvas::ScreenFrame();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect != nullptr ? rect->Place(parentFrame) : parentFrame;
}

}  // namespace jg
