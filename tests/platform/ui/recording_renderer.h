/*
 * Stands in for a real renderer so that UI tests can compare what would have been drawn. Draw,
 * fill and clip calls are appended to one list in the order they arrive, which lets a test check
 * nesting and stacking as well as single rectangles. Textures are plain size-and-label objects,
 * and counters note how often textures and texts are made. The matchers and printers serve the
 * comparisons on the recorded values.
 */
#pragma once
// A Renderer that draws nothing and records every call, with text measured at a fixed advance:
// each byte is half the pixel size wide and the pixel size tall.

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/render/renderer.h"

namespace jg {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to stay in jg, the
// namespace of the types they print, and not in jg::testing.
inline void PrintTo(const ScreenRect& rect, std::ostream* out) {
  *out << "{x " << rect.x << ", y " << rect.y << ", w " << rect.width << ", h " << rect.height << "}";
}

inline void PrintTo(const Color& color, std::ostream* out) {
  *out << "{" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << "}";
}

}  // namespace jg

namespace jg::testing {

MATCHER_P(RectNear, expected, "") {
  // In pixels, per component. It absorbs float rounding from scaled layouts, while a quarter-pixel
  // error still fails. A NaN fails too, since its comparison is false.
  constexpr float kTolerance = 0.01f;
  return std::abs(arg.x - expected.x) <= kTolerance && std::abs(arg.y - expected.y) <= kTolerance &&
         std::abs(arg.width - expected.width) <= kTolerance && std::abs(arg.height - expected.height) <= kTolerance;
}

MATCHER_P(ColorNear, expected, "") {
  // Finer than one step of an 8-bit channel (1/255, about 0.0039), so a tint that is off by one
  // step is caught.
  constexpr float kTolerance = 0.001f;
  return std::abs(arg.r - expected.r) <= kTolerance && std::abs(arg.g - expected.g) <= kTolerance &&
         std::abs(arg.b - expected.b) <= kTolerance && std::abs(arg.a - expected.a) <= kTolerance;
}

class FakeTexture : public Texture {
 public:
  FakeTexture(int width, int height, std::string label) : width_(width), height_(height), label_(std::move(label)) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const std::string& Label() const { return label_; }

 private:
  int width_;
  int height_;
  std::string label_;
};

enum class CallKind { Texture, Fill, PushClip, PopClip };

struct DrawCall {
  CallKind kind;
  ScreenRect rect;
  Color color;
  // Borrowed, not owned: the texture has to be alive when Label() is called, while comparing the
  // address needs no live object.
  const Texture* texture = nullptr;

  // The text a texture call shows, or the empty string.
  std::string Label() const {
    // The cast of a null pointer gives null, so fills and clip calls end up with the empty string
    // as well.
    const auto* fake = dynamic_cast<const FakeTexture*>(texture);
    return fake != nullptr ? fake->Label() : std::string();
  }
};

class RecordingRenderer : public Renderer {
 public:
  // Follows Screen, so a test that calls Screen::SetSize changes the renderer's size along with
  // the layout's.
  int Width() const override { return Screen::Width(); }
  int Height() const override { return Screen::Height(); }

  std::shared_ptr<Texture> CreateTexture(const Image& image) override {
    // Counts textures made from images only; targets and rendered texts do not add to it.
    ++texturesCreated;
    return std::make_shared<FakeTexture>(image.width, image.height, "image");
  }
  std::shared_ptr<Texture> CreateTarget(int width, int height) override {
    return std::make_shared<FakeTexture>(width, height, "target");
  }
  void SetTarget(Texture* /*target*/) override {}
  void BeginFrame(Color /*clear*/) override {}
  void DrawTexture(const Texture& texture, const ScreenRect& destination, float /*rotationDegrees*/,
                   Color tint) override {
    // The rotation is dropped, so tests cannot check it through this record.
    calls.push_back({CallKind::Texture, destination, tint, &texture});
  }
  void FillRect(const ScreenRect& area, Color color) override { calls.push_back({CallKind::Fill, area, color}); }
  // Stores the area as passed in, without intersecting it with clips already pushed.
  void PushClip(const ScreenRect& area) override { calls.push_back({CallKind::PushClip, area, {}}); }
  void PopClip() override { calls.push_back({CallKind::PopClip, {}, {}}); }
  void EndFrame() override {}
  bool Capture(Image& /*out*/) override { return false; }

  std::shared_ptr<Texture> RenderText(std::string_view utf8, int pixelSize, Color /*color*/) override {
    ++textsRendered;
    lastTextPixelSize = pixelSize;
    // Measuring here also raises textsMeasured, so one rendered text adds to both counters. "Play"
    // at 60 pixels becomes 4 × 60 × 0.5 = 120 wide and 60 tall; a fractional width is cut off, so
    // 22.5 becomes 22.
    const Vector2 size = MeasureText(utf8, pixelSize);
    return std::make_shared<FakeTexture>(static_cast<int>(size.x), static_cast<int>(size.y), std::string(utf8));
  }
  Vector2 MeasureText(std::string_view utf8, int pixelSize) override {
    ++textsMeasured;
    return {static_cast<float>(utf8.size()) * static_cast<float>(pixelSize) * 0.5f, static_cast<float>(pixelSize)};
  }

  std::vector<CallKind> Kinds() const {
    std::vector<CallKind> kinds;
    for (const DrawCall& call : calls) kinds.push_back(call.kind);
    return kinds;
  }
  // Returns copies in call order, so the result stays usable after calls is cleared.
  std::vector<DrawCall> CallsOf(CallKind kind) const {
    std::vector<DrawCall> matching;
    for (const DrawCall& call : calls) {
      if (call.kind == kind) matching.push_back(call);
    }
    return matching;
  }

  // Cleared by the test before each drawn frame; keeps its capacity.
  std::vector<DrawCall> calls;
  // The counters run over the renderer's whole life; clearing calls between frames does not reset
  // them.
  int textsRendered = 0;
  int textsMeasured = 0;
  int texturesCreated = 0;
  int lastTextPixelSize = 0;
};

}  // namespace jg::testing
