#pragma once
// Anything with a colour an animation can drive: sprite renderers, UI images and texts.

#include "platform/core/vector.h"

namespace jg {

class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color Tint() const = 0;
  virtual void SetTint(Color color) = 0;
};

}  // namespace jg
