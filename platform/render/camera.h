#pragma once
// Camera: an orthographic view of the world, centred on its object's position. It shows
// 2 x orthographicSize world units of height and as much width as the picture's aspect allows; the
// picture is its target texture if it has one, else the screen.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/render/render_texture.h"
#include "platform/render/view_transform.h"
#include "platform/render/world_rect.h"

namespace jg {

class Camera final : public Component {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr const char* kMainCameraTag = "MainCamera";

  float orthographicSize = 5.0f;
  Color backgroundColor{0.1f, 0.12f, 0.2f, 1.0f};
  std::uint32_t cullingMask = kAllLayers;
  // Cameras onto the screen draw in increasing depth; a later one with a see-through background
  // draws over the earlier ones.
  float depth = 0.0f;
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled camera,
  // else null.
  static Camera* Main();

  // Pixel size of the picture: the target texture, else the screen.
  Vector2 PixelSize() const;
  float Aspect() const;
  WorldRect VisibleArea() const;
  // How this camera maps the world onto a picture of this many pixels.
  ViewTransform ViewFor(Vector2 pixelSize) const;

  // Screen pixels have their origin at the bottom-left with y up; z passes through both ways.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace jg
