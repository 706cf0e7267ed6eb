#pragma once
// Shared pieces of the render tests: an engine with a render system, a screen size that is put back
// afterwards, solid-colour sprites and a component that writes down visibility hooks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

class ScopedScreenSize {
 public:
  ScopedScreenSize(int width, int height) : width_(Screen::Width()), height_(Screen::Height()) {
    Screen::SetSize(width, height);
  }
  ~ScopedScreenSize() { Screen::SetSize(width_, height_); }
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

 private:
  int width_;
  int height_;
};

inline std::shared_ptr<const Image> SolidImage(int width, int height, Color color) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
    image->rgba[i] = static_cast<std::uint8_t>(std::lround(color.r * 255.0f));
    image->rgba[i + 1] = static_cast<std::uint8_t>(std::lround(color.g * 255.0f));
    image->rgba[i + 2] = static_cast<std::uint8_t>(std::lround(color.b * 255.0f));
    image->rgba[i + 3] = static_cast<std::uint8_t>(std::lround(color.a * 255.0f));
  }
  return image;
}

// One world unit square at 100 pixels per unit unless told otherwise.
inline std::shared_ptr<const Sprite> SolidSprite(Color color = {}, int pixels = 100, float pixelsPerUnit = 100.0f,
                                                 Vector2 pivot = {0.5f, 0.5f}) {
  return std::make_shared<const Sprite>(SolidImage(pixels, pixels, color), pixelsPerUnit, pivot);
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// A pixel of a captured picture, addressed like the screen: from the bottom-left, y up.
inline Rgba PixelAt(const Image& image, int x, int y) {
  const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
  return {p[0], p[1], p[2], p[3]};
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

// Writes "<label>:visible" / "<label>:invisible" into a journal the test owns.
class VisibilityRecorder : public Component {
 public:
  VisibilityRecorder(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnBecameVisible() override { journal_.push_back(label_ + ":visible"); }
  void OnBecameInvisible() override { journal_.push_back(label_ + ":invisible"); }

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

// The journal outlives the engine, whose teardown runs after the fixture's members.
struct JournalHolder {
  std::vector<std::string> journal;
};

// 9:16 like the game's screen; orthographic size 5 shows 5.625 x 10 world units.
class RenderTest : public JournalHolder, public EngineTest {
 protected:
  static constexpr int kScreenWidth = 90;
  static constexpr int kScreenHeight = 160;

  SceneObject& AddCamera(Vector3 position = {}, float orthographicSize = 5.0f, const std::string& tag = "MainCamera") {
    SceneObject& object = engine.CreateObject("camera");
    object.SetTag(tag);
    object.SetPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return object;
  }

  SpriteRenderer& AddSprite(const std::string& name, Vector3 position, Color color = {}, int sortingOrder = 0) {
    SceneObject& object = engine.CreateObject(name);
    object.SetPosition(position);
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>(SolidSprite(color));
    sprite.sortingOrder = sortingOrder;
    return sprite;
  }

  ScopedScreenSize screen{kScreenWidth, kScreenHeight};
  RenderSystem& system = engine.AddSystem<RenderSystem>();
};

}  // namespace jg::testing
