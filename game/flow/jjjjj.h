#pragma once
// jjjjj: a component without fields or behaviour. Nothing depends on it; a scene may carry it.

#include "platform/core/component.h"

namespace jg {

class jjjjj : public Component {};  // NOLINT(readability-identifier-naming)

}  // namespace jg
