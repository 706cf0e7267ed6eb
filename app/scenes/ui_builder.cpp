#include "app/scenes/ui_builder.h"

#include "app/content/art_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace jg::ui {

SceneObject& Element(SceneObject& parent, std::string name, Vector2 anchor, Vector2 offset, Vector2 size) {
  SceneObject& object = parent.CreateChild(std::move(name));
  RectTransform& rect = object.AddComponent<RectTransform>();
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

UIImage& Image(SceneObject& object, std::string_view art, Color tint) {
  return object.AddComponent<UIImage>(ArtLibrary::Get(art), tint);
}

UIText& Text(SceneObject& object, std::string text, float fontSize, Color color, HorizontalAlignment alignment) {
  UIText& label = object.AddComponent<UIText>(std::move(text), fontSize, color);
  label.SetAlignment(alignment, VerticalAlignment::Middle);
  return label;
}

}  // namespace jg::ui
