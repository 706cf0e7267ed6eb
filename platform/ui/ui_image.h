#pragma once
// UIImage: a sprite stretched over its rectangle, or a plain rectangle of its colour without one.

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/ui_graphic.h"

namespace jg {

class UIImage : public UIGraphic {
 public:
  explicit UIImage(Color color = {}) : UIGraphic(color) {}
  explicit UIImage(std::shared_ptr<const Sprite> sprite, Color color = {})
      : UIGraphic(color), sprite_(std::move(sprite)) {}

  const Sprite* GetSprite() const { return sprite_.get(); }
  const std::shared_ptr<const Sprite>& SharedSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  void Draw(Renderer& renderer, const LayoutFrame& frame) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
};

}  // namespace jg
