#pragma once
// The one drawing interface of the engine. Two backends implement it: an SDL2 window and an offscreen
// SDL2 software renderer (screenshots, also in headless runs). Headless runs without screenshots have
// no renderer at all; everything that draws must cope with its absence.
//
// Coordinates are screen pixels with the origin at the bottom-left and y up, like the rest of the
// engine; the backends flip to SDL's top-left origin themselves.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/vector.h"

namespace jg {

// An RGBA picture, 8 bits per channel, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct ScreenRect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  bool Contains(Vector2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // The part both cover; zero-sized (at the nearer corner) when they do not overlap.
  static ScreenRect Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float left = a.x > b.x ? a.x : b.x;
    const float bottom = a.y > b.y ? a.y : b.y;
    const float right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    const float top = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    return {left, bottom, right > left ? right - left : 0.0f, top > bottom ? top - bottom : 0.0f};
  }
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  // Unique for the life of the process: what caches of textures are keyed by. A renderer made where
  // a destroyed one lived shares its address, never its identity, so nothing reuses a dead texture.
  std::uint64_t Identity() const { return identity_; }

  // Output size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual std::shared_ptr<Texture> CreateTexture(const Image& image) = 0;
  // A texture that can be drawn into (a camera rendering into a raw image).
  virtual std::shared_ptr<Texture> CreateTarget(int width, int height) = 0;
  // Subsequent drawing goes into this target; nullptr draws to the output again.
  virtual void SetTarget(Texture* target) = 0;

  // Clears the current target (the output, or the texture SetTarget chose) and drops the clip stack.
  virtual void BeginFrame(Color clear) = 0;
  // Draws the texture stretched over the rectangle, turned by this many degrees (counter-clockwise)
  // about the rectangle's centre and multiplied by the tint (alpha included).
  virtual void DrawTexture(const Texture& texture, const ScreenRect& destination, float rotationDegrees,
                           Color tint) = 0;
  // The same, mirrored left-right before turning (sprites facing the other way). A backend that cannot
  // mirror draws the picture as it is.
  virtual void DrawTextureFlipped(const Texture& texture, const ScreenRect& destination, float rotationDegrees,
                                  Color tint, bool flipX) {
    (void)flipX;
    DrawTexture(texture, destination, rotationDegrees, tint);
  }
  virtual void FillRect(const ScreenRect& area, Color color) = 0;
  // Clipping rectangles nest: each push intersects with the one before.
  virtual void PushClip(const ScreenRect& area) = 0;
  virtual void PopClip() = 0;
  // Shows the frame (window backend) or keeps it for Capture (offscreen backend).
  virtual void EndFrame() = 0;
  // The picture of the output drawn so far; call it after the frame's last draw and before EndFrame,
  // since a window's back buffer is undefined once shown. The offscreen backend keeps it after EndFrame.
  virtual bool Capture(Image& out) = 0;

  // Text in DejaVu Sans. Rasterising is slow: callers cache the texture while the text is unchanged.
  virtual std::shared_ptr<Texture> RenderText(std::string_view utf8, int pixelSize, Color color) = 0;
  virtual Vector2 MeasureText(std::string_view utf8, int pixelSize) = 0;

 private:
  static std::uint64_t NextIdentity() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  const std::uint64_t identity_ = NextIdentity();
};

// Something drawn each frame through the renderer, in increasing DrawOrder (the world, then the UI).
class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  virtual int DrawOrder() const = 0;
  virtual void Draw(Renderer& renderer) = 0;
};

}  // namespace jg
