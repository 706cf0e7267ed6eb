#pragma once
// FontCache: one font file opened once per pixel size and kept while the renderer lives.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/render/sdl_handles.h"
#include "platform/render/ttf_library.h"

namespace jg {

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontCache {
 public:
  explicit FontCache(std::string path = kDejaVuSansPath);

  // The font at this size; null when it cannot be opened (logged once per size).
  TTF_Font* FontFor(int pixelSize);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::shared_ptr<TtfLibrary> library_;  // declared first so that it outlives the fonts
  std::map<int, TtfFontPtr> fonts_;
  std::set<int> failedSizes_;
};

}  // namespace jg
