#pragma once
// ButtonAdSelector: marks a video-offer button in the scene; it has no behaviour of its own.

#include "platform/core/component.h"

namespace jg {

class ButtonAdSelector : public Component {};

}  // namespace jg
