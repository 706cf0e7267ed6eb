#pragma once
// The pictures of the simulated ads, painted in code the first time they are asked for: the card of a
// full-screen advert, the banner strip and the round close button.

#include <memory>

#include "platform/render/sprite.h"

namespace jg {

enum class AdvertKind { Interstitial, Rewarded };

class AdvertArt {
 public:
  static std::shared_ptr<const Sprite> Card(AdvertKind kind);
  static std::shared_ptr<const Sprite> BannerStrip();
  static std::shared_ptr<const Sprite> CloseButton();
};

}  // namespace jg
