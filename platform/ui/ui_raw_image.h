#pragma once
// UIRawImage: shows a texture that something else owns and may redraw every frame, such as a
// camera's render texture. The provider is asked each time the image is drawn.

#include <functional>
#include <utility>

#include "platform/ui/ui_graphic.h"

namespace jg {

class UIRawImage : public UIGraphic {
 public:
  // May answer nullptr (nothing to show yet); the image then draws nothing.
  using TextureProvider = std::function<const Texture*(Renderer&)>;

  explicit UIRawImage(TextureProvider provider = {}, Color color = {})
      : UIGraphic(color), provider_(std::move(provider)) {}

  void SetTextureProvider(TextureProvider provider) { provider_ = std::move(provider); }

  void Draw(Renderer& renderer, const LayoutFrame& frame) override;

 private:
  TextureProvider provider_;
};

}  // namespace jg
