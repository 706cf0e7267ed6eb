/*
 * Creates child objects with a RectTransform already set up, either pinned to one anchor point or
 * stretched over the parent.
 */
#include "platform/ui/ui_layout.h"

#include <utility>

#include "platform/ui/rect_transform.h"

namespace jg::ui {

SceneObject& Element(SceneObject& parent, std::string name, Vector2 anchor, Vector2 offset, Vector2 size) {
  SceneObject& object = parent.CreateChild(std::move(name));
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Equal anchors span nothing, so sizeDelta is the whole size.
  rect.SetAnchors(anchor, anchor);
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(offset);
  return object;
}

SceneObject& Stretched(SceneObject& parent, std::string name) {
  SceneObject& object = parent.CreateChild(std::move(name));
  object.AddComponent<RectTransform>().StretchToParent();
  return object;
}

}  // namespace jg::ui
