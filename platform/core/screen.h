#pragma once
// The size of the picture the game draws, in pixels (the window's drawable size, or --screen in
// headless runs). Screen coordinates have their origin at the bottom-left with y up.

namespace jg {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace jg
