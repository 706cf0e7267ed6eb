#pragma once
// QelBanner: the type under which the game finds and holds its banner unit. Only a mediation
// adapter can load or show an ad; on this class itself every operation fails as not implemented.

#include "publishing/ads/qel_ad_base.h"

namespace jg {

class QelBanner : public QelAdBase {
 public:
  void LoadAd() override;
  bool Show() override;

 protected:
  void TearDown() override;
};

}  // namespace jg
