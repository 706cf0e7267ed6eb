#pragma once
// CachedText: the texture of one piece of text, rasterised again only when the text, size or colour
// changes. Every text on screen owns one, so unchanged labels cost a draw call and nothing else.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

class CachedText {
 public:
  // The texture for this text; nullptr for empty text.
  const Texture* Get(Renderer& renderer, std::string_view text, int pixelSize, Color color) {
    if (text.empty()) {
      return nullptr;
    }
    if (!texture_ || owner_ != renderer.Identity() || text != text_ || pixelSize != pixelSize_ || !(color == color_)) {
      text_.assign(text);
      pixelSize_ = pixelSize;
      color_ = color;
      owner_ = renderer.Identity();
      texture_ = renderer.RenderText(text, pixelSize, color);
      ++renderCount_;
    }
    return texture_.get();
  }
  // How many times the text was rasterised; lets tests prove the cache holds.
  int RenderCount() const { return renderCount_; }

 private:
  std::string text_;
  int pixelSize_ = 0;
  Color color_;
  std::uint64_t owner_ = 0;  // the renderer's identity
  std::shared_ptr<Texture> texture_;
  int renderCount_ = 0;
};

}  // namespace jg
