#include "platform/ads_sdk/ad_view_parts.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"

namespace jg::ad_view {

SceneObject& CanvasRoot(Engine& engine, std::string name, int sortingOrder) {
  SceneObject& root = engine.CreateObject(std::move(name));
  // An ad outlives the scene it was opened from: the game may load another one underneath.
  engine.DontDestroyOnLoad(root);
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return root;
}

void Label(SceneObject& object, std::string text, float fontSize, Color color) {
  UIText& label = object.AddComponent<UIText>(std::move(text), fontSize, color);
  label.raycastTarget = false;
}

}  // namespace jg::ad_view
