// The scene-facing helpers of Utils: tolerance test, stage size and the pointer-over-UI test.

#include <cmath>

#include "game/flow/utils.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_text.h"

namespace jg {

// The comparison is strict, so a zero tolerance rejects even equal values; NaN gives false too.
bool Utils::Approximation(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

Vector3 Utils::StageWorldDimensions() {
  const Camera* camera = Camera::Main();
  const Vector3 corner(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0.0f);
  // Without a main camera the result is the zero vector, so callers get a stage of no width.
  return camera != nullptr ? camera->ScreenToWorldPoint(corner) : Vector3{};
}

bool Utils::IsPointerOverButtonObject() {
  EventSystem* events = EventSystem::Current();
  if (events == nullptr) {
    return false;
  }
  // Every object under the pointer is looked at, so a button counts even when something else is
  // hit before it.
  for (const SceneObject* hit : events->RaycastAll(Input::MousePosition().XY())) {
    if (hit->GetComponent<Button>() != nullptr || hit->GetComponent<UIText>() != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace jg
