/*
 * Adds a picture or a text to an existing UI element and returns the new component for further
 * changes. Text is always centred vertically; only its horizontal alignment is chosen.
 */
#include "app/scenes/ui_builder.h"

#include "app/content/art_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace jg::ui {

UIImage& Image(SceneObject& object, std::string_view art, Color tint) {
  return object.AddComponent<UIImage>(ArtLibrary::Get(art), tint);
}

UIText& Text(SceneObject& object, std::string text, float fontSize, Color color, HorizontalAlignment alignment) {
  UIText& label = object.AddComponent<UIText>(std::move(text), fontSize, color);
  label.SetAlignment(alignment, VerticalAlignment::Middle);
  return label;
}

}  // namespace jg::ui
