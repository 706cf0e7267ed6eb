#pragma once
// The size of the picture the game draws, in pixels (the window's drawable size, or --screen in
// headless runs). Screen coordinates have their origin at the bottom-left with y up.

#include "platform/core/application_context.h"

namespace jg {

class Screen {
 public:
  static int Width() { return Size().width; }
  static int Height() { return Size().height; }
  static void SetSize(int width, int height) { Size() = {width, height}; }

 private:
  struct PictureSize {
    int width = 1080;
    int height = 1920;
  };
  static PictureSize& Size() { return ApplicationContext::State<PictureSize>(); }
};

}  // namespace jg
