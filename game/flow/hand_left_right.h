#pragma once
// HandLeftRight: marks the tutorial's swiping hand; the animation does the work.

#include "platform/core/component.h"

namespace jg {

class HandLeftRight : public Component {};

}  // namespace jg
