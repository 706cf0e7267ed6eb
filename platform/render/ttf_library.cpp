#include "platform/render/ttf_library.h"

#include <SDL_ttf.h>

#include <string>

#include "platform/core/log.h"

namespace jg {

std::shared_ptr<TtfLibrary> TtfLibrary::Acquire() {
  static std::weak_ptr<TtfLibrary> shared;
  if (std::shared_ptr<TtfLibrary> running = shared.lock()) {
    return running;
  }
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text cannot be drawn: TTF_Init failed: ") + TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<TtfLibrary> started(new TtfLibrary());  // the constructor is private to keep this the only way in
  shared = started;
  return started;
}

TtfLibrary::~TtfLibrary() { TTF_Quit(); }

}  // namespace jg
