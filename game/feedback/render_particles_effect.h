#pragma once
// RenderParticlesEffect: shows particle effects inside the UI. A camera of its own draws the
// particles into a render target, and a raw image on the canvas shows that target.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace jg {

class Camera;
class RenderTexture;
class UIRawImage;

class RenderParticlesEffect : public Component {
 public:
  Ref<Camera> particlesCamera;  // set in the scene; else the camera on this object
  Vector2Int imageResolution{256, 256};
  Ref<UIRawImage> targetImage;  // set in the scene
  std::shared_ptr<RenderTexture> renderTexture;

  void OnCreate() override;
};

}  // namespace jg
