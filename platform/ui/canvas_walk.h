#pragma once
// Walks a canvas's elements in drawing order — a parent before its children, earlier siblings before
// later ones — laying each out against its parent and keeping track of the masks around it. Drawing
// and hit testing share it, so what is hit is always what is drawn.
//
// A visitor offers:
//   void Graphic(UIGraphic& graphic, const LayoutFrame& frame, const ClipArea& clip);
//   void PushMask(const ScreenRect& visibleArea);
//   void PopMask();
// Inactive objects are skipped with everything below them, and so are objects holding a canvas of
// their own: those are separate canvases (or hidden ones, when that canvas is disabled).

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_area.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_graphic.h"

namespace jg {
namespace canvas_walk_detail {

template <class Visitor>
void VisitElement(const SceneObject& object, const LayoutFrame& frame, const ClipArea& clip, Visitor& visitor);

template <class Visitor>
void VisitChildren(const SceneObject& parent, const LayoutFrame& parentFrame, const ClipArea& clip, Visitor& visitor) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    const SceneObject& child = parent.Child(i);
    if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>() != nullptr) {
      continue;
    }
    const RectTransform* rect = child.GetComponent<RectTransform>();
    VisitElement(child, rect != nullptr ? rect->Place(parentFrame) : parentFrame, clip, visitor);
  }
}

template <class Visitor>
void VisitElement(const SceneObject& object, const LayoutFrame& frame, const ClipArea& clip, Visitor& visitor) {
  if (UIGraphic* graphic = object.GetComponent<UIGraphic>(); graphic != nullptr && graphic->IsActiveAndEnabled()) {
    visitor.Graphic(*graphic, frame, clip);
  }
  const RectMask* mask = object.GetComponent<RectMask>();
  if (mask == nullptr || !mask->IsActiveAndEnabled()) {
    VisitChildren(object, frame, clip, visitor);
    return;
  }
  const ScreenRect visible = mask->VisibleArea(frame);
  visitor.PushMask(visible);
  VisitChildren(object, frame, clip.Narrowed(visible), visitor);
  visitor.PopMask();
}

}  // namespace canvas_walk_detail

template <class Visitor>
void WalkCanvas(const Canvas& canvas, Visitor& visitor) {
  canvas_walk_detail::VisitElement(canvas.Object(), Canvas::ScreenFrame(), ClipArea{}, visitor);
}

}  // namespace jg
