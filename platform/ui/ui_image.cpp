#include "platform/ui/ui_image.h"

namespace jg {

void UIImage::Draw(Renderer& renderer, const LayoutFrame& frame) {
  const Color color = DrawColor();
  if (color.a <= 0.0f) {
    return;  // an invisible hit area costs no draw call
  }
  if (sprite_) {
    renderer.DrawTexture(sprite_->TextureFor(renderer), frame.rect, 0.0f, color);
  } else {
    renderer.FillRect(frame.rect, color);
  }
}

}  // namespace jg
