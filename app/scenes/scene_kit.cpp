/*
 * Attaches ready-configured components to scene objects and returns each one by reference, so that
 * a caller can go on adjusting it, as the height mark does with its line's colour. Pictures are
 * named by string and looked up in ArtLibrary as the component is added.
 */
#include "app/scenes/scene_kit.h"

#include "app/content/art_library.h"
#include "app/content/sky_backdrop.h"
#include "app/scenes/game_scene_layout.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace jg {

SpriteRenderer& AddSprite(SceneObject& object, std::string_view art, int sortingOrder) {
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(ArtLibrary::Get(art));
  renderer.sortingOrder = sortingOrder;
  return renderer;
}

Camera& BuildMainCamera(Engine& engine) {
  SceneObject& object = engine.CreateObject("Main Camera");
  object.SetTag(Camera::kMainCameraTag);
  object.SetPosition(layout::kCameraRest);
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographicSize = layout::kCameraSceneSize;
  camera.backgroundColor = kSkyColour;
  return camera;
}

// Nothing is returned, since the backdrop needs no further set-up here; the camera's own settings
// have to be final before this call.
void AddSky(Camera& camera) { camera.Object().CreateChild("Sky").AddComponent<SkyBackdrop>(); }

namespace ui {

UIImage& Image(SceneObject& object, std::string_view art, Color tint) {
  return object.AddComponent<UIImage>(ArtLibrary::Get(art), tint);
}

// Callers choose only the horizontal alignment; the text is centred vertically in its element.
UIText& Text(SceneObject& object, std::string text, float fontSize, Color color, HorizontalAlignment alignment) {
  UIText& label = object.AddComponent<UIText>(std::move(text), fontSize, color);
  label.SetAlignment(alignment, VerticalAlignment::Middle);
  return label;
}

}  // namespace ui
}  // namespace jg
