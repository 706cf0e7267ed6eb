/*
 * Opens the font file on the first request for a pixel size and remembers both the opened fonts
 * and the sizes that failed, so neither is tried twice.
 */
#include "platform/render/font_cache.h"

#include <utility>

#include "platform/core/log.h"

namespace jg {

FontCache::FontCache(std::string path) : path_(std::move(path)), library_(TtfLibrary::Acquire()) {}

TTF_Font* FontCache::FontFor(int pixelSize) {
  if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    return it->second.get();
  }
  if (!library_ || failedSizes_.contains(pixelSize)) {
    return nullptr;
  }
  // SDL2_ttf sizes are points at 72 dpi, which makes them pixels per em.
  TtfFontPtr font(TTF_OpenFont(path_.c_str(), pixelSize));
  if (!font) {
    failedSizes_.insert(pixelSize);
    Log::Error("Font " + path_ + " at size " + std::to_string(pixelSize) + " cannot be opened: " + TTF_GetError());
    return nullptr;
  }
  // The pointer is taken before the move empties `font`; the map keeps ownership, so callers must
  // not close it.
  TTF_Font* opened = font.get();
  fonts_.emplace(pixelSize, std::move(font));
  return opened;
}

}  // namespace jg
