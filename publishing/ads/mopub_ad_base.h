#pragma once
// MopubAdBase: the base once meant for units on another mediation network. Nothing derives from it;
// it adds nothing to QelAdBase.

#include "publishing/ads/qel_ad_base.h"

namespace jg {

class MopubAdBase : public QelAdBase {};

}  // namespace jg
