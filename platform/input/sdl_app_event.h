#pragma once
// The SDL events that concern the application rather than the game's input: quitting, the window
// changing size, and the app leaving or regaining the screen (backgrounded on a phone, minimised on
// a desktop).

#include <SDL.h>

#include <optional>

namespace jg {

enum class SdlAppEvent { Quit, Resized, Paused, Resumed };

inline std::optional<SdlAppEvent> ClassifySdlAppEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return SdlAppEvent::Quit;
    case SDL_APP_WILLENTERBACKGROUND: return SdlAppEvent::Paused;
    case SDL_APP_DIDENTERFOREGROUND: return SdlAppEvent::Resumed;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: return SdlAppEvent::Resized;
        case SDL_WINDOWEVENT_MINIMIZED: return SdlAppEvent::Paused;
        case SDL_WINDOWEVENT_RESTORED: return SdlAppEvent::Resumed;
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

}  // namespace jg
