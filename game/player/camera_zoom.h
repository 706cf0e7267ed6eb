#pragma once
// CameraZoom: fits the main camera's orthographic size to the screen's aspect ratio once, on creation.

#include <optional>

#include "platform/core/component.h"

namespace jg {

class CameraZoom : public Component {
 public:
  // The size for an aspect ratio (width / height); nullopt keeps the scene's size.
  static std::optional<float> SizeForAspect(float aspect);

  void OnCreate() override;
};

}  // namespace jg
