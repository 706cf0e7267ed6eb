#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle.
//
// - anchorMin / anchorMax are fractions of the parent rectangle; equal anchors pin the element to a
//   point, different ones stretch it with the parent.
// - sizeDelta (reference units) is added to the anchored span: the size for point anchors, the growth
//   beyond the anchors for stretched ones.
// - pivot is the point of the element (fractions of its own size) that the anchored position places.
// - The anchored position is the scene object's local position (x, y), in reference units from the
//   anchors' reference point, so anything that moves an object's local position moves the element.
// - The object's local scale scales the rectangle about its pivot, and everything inside it.
// - Rotation plays no part (UI rectangles stay upright), and a negative scale counts by its size.

#include "platform/core/component.h"
#include "platform/ui/layout_frame.h"

namespace jg {

class SceneObject;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors at the parent's corners and no growth: the element covers its parent.
  void StretchToParent();

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  // This element's frame inside the frame its parent hands down.
  LayoutFrame Place(const LayoutFrame& parent) const;
  // Laid out through the parent chain up to the canvas; elements outside any canvas lay out
  // against the whole screen.
  LayoutFrame Frame() const;
  jg::ScreenRect ScreenRect() const { return Frame().rect; }

  // The frame an object hands to its children: a canvas's whole screen, a rectangle's own frame,
  // or, for an object without a RectTransform, its parent's frame unchanged.
  static LayoutFrame FrameOf(const SceneObject& object);
};

}  // namespace jg
