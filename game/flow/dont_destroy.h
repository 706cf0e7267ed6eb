#pragma once
// DontDestroy: keeps its object alive across scene loads, from its first frame on.

#include "platform/core/component.h"

namespace jg {

class DontDestroy : public Component {
 public:
  void OnFirstFrame() override;
};

}  // namespace jg
