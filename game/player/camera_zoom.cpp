#include "game/player/camera_zoom.h"

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/render/camera.h"

namespace jg {
namespace {

struct SizeBand {
  float minimumAspect;
  float size;
};

// Tested from the top; each band starts at its value. The 9:16 band is deliberately the tightest.
constexpr SizeBand kSizeBands[] = {
    {0.75f, 6.6f}, {0.62f, 7.1f}, {0.56f, 4.5f}, {0.5f, 5.15f}, {0.46f, 5.5f}, {0.44f, 5.5f},
};

}  // namespace

std::optional<float> CameraZoom::SizeForAspect(float aspect) {
  for (const SizeBand& band : kSizeBands) {
    if (aspect >= band.minimumAspect) {
      return band.size;
    }
  }
  return std::nullopt;
}

void CameraZoom::OnCreate() {
  Camera* camera = Camera::Main();
  if (camera == nullptr) {
    return;
  }
  const float aspect = camera->Aspect();
  Log::Info("CameraZoom aspect " + ToText(aspect));
  if (const std::optional<float> size = SizeForAspect(aspect)) {
    camera->orthographicSize = *size;
  }
}

}  // namespace jg
