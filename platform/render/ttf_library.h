#pragma once
// TtfLibrary: SDL2_ttf initialised once while any renderer needs it, shut down after the last one.

#include <memory>

namespace jg {

class TtfLibrary {
 public:
  // The shared library session; null when SDL2_ttf cannot start (logged).
  static std::shared_ptr<TtfLibrary> Acquire();

  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  ~TtfLibrary();

 private:
  TtfLibrary() = default;
};

}  // namespace jg
