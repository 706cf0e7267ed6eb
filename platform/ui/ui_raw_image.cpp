/*
 * Draws the texture its provider returns for this frame over the whole rectangle, multiplied by
 * the draw colour.
 */
#include "platform/ui/ui_raw_image.h"

namespace jg {

void UIRawImage::Draw(Renderer& renderer, const LayoutFrame& frame) {
  const Color color = DrawColor();
  if (!provider_ || color.a <= 0.0f) {
    return;
  }
  if (const Texture* texture = provider_(renderer)) {
    renderer.DrawTexture(*texture, frame.rect, 0.0f, color);
  }
}

}  // namespace jg
