#include "platform/ui/ui_image.h"

namespace jg {

void UIImage::Draw(Renderer& renderer, const LayoutFrame& frame) {
  const Color color = DrawColor();
  if (color.a <= 0.0f) {
    return;  // an invisible hit area costs no draw call
  }
  if (sprite_) {
    const Sprite::Draw draw = sprite_->DrawFor(renderer, frame.rect);
    renderer.DrawTexture(*draw.texture, draw.destination, 0.0f, color);
  } else {
    renderer.FillRect(frame.rect, color);
  }
}

}  // namespace jg
