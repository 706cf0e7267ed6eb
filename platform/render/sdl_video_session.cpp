/*
 * Pairs SDL_InitSubSystem with SDL_QuitSubSystem: a constructor that throws runs no destructor, so
 * a failed start is not followed by a quit.
 */
#include "platform/render/sdl_video_session.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace jg {

SdlVideoSession::SdlVideoSession() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("SDL video not started: ") + SDL_GetError());
  }
}

SdlVideoSession::~SdlVideoSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace jg
