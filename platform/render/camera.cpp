/*
 * Builds a ViewTransform afresh on each call from the object's position, the size and the picture,
 * and routes the conversions between world and screen through it. Enabling and disabling register
 * and unregister the camera with the engine's render system, which is also where Main looks for
 * its answer.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/render_system.h"

namespace jg {

Camera* Camera::Main() {
  // Without a current engine or a render system the result is null, so callers check it before
  // use.
  Engine* engine = Engine::CurrentOrNull();
  RenderSystem* system = engine == nullptr ? nullptr : engine->GetSystem<RenderSystem>();
  return system == nullptr ? nullptr : system->MainCamera();
}

Vector2 Camera::PixelSize() const {
  if (targetTexture) {
    return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
  }
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Camera::Aspect() const {
  const Vector2 size = PixelSize();
  // A picture without height counts as square, which avoids dividing by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

WorldRect Camera::VisibleArea() const { return ViewFor(PixelSize()).VisibleArea(); }

ViewTransform Camera::ViewFor(Vector2 pixelSize) const {
  ViewTransform view;
  view.center = Object().Position().XY();
  // These are half sizes: size 5 on a 1920 x 1080 picture shows 10 units of height and about 17.8
  // of width.
  view.halfExtent = {orthographicSize * Aspect(), orthographicSize};
  view.pixelSize = pixelSize;
  return view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 world = ViewFor(PixelSize()).ScreenToWorld(screen.XY());
  return {world.x, world.y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 screen = ViewFor(PixelSize()).WorldToScreen(world.XY());
  return {screen.x, screen.y, world.z};
}

void Camera::OnEnabled() {
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
    system->Register(*this);
  }
}

void Camera::OnDisabled() {
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) {
    system->Unregister(*this);
  }
}

}  // namespace jg
