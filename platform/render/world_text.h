#pragma once
// WorldText: a line of text placed in the world (score pop-ups, labels on objects). Its size is in world
// units; the pixel size follows the camera drawing it. The text is rasterised once in white and tinted
// when drawn, so colour animations never rasterise again; nor does anything else while the text and
// its pixel size stay the same.

#include <cstdint>
#include <string>

#include "platform/core/tintable.h"
#include "platform/core/vector.h"
#include "platform/render/cached_text.h"
#include "platform/render/world_renderer.h"

namespace jg {

class WorldText final : public WorldRenderer, public Tintable {
 public:
  // Where the object's position sits on the line: at its start, middle or end (always mid-height).
  enum class Alignment { Left, Center, Right };

  WorldText() = default;
  explicit WorldText(std::string text, float fontSize = 0.5f) : text(std::move(text)), fontSize(fontSize) {}

  std::string text;
  float fontSize = 0.5f;  // em size in world units, before the object's scale
  Color color;
  Alignment alignment = Alignment::Center;

  Color Tint() const override { return color; }
  void SetTint(Color tint) override { color = tint; }

  WorldRect WorldBounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 protected:
  bool BoundsInputsChanged() override;

 public:
  // How many times this text was rasterised.
  int RasterCount() const { return cache_.RenderCount(); }

 private:
  float ScaledFontSize() const;
  // The size drawn last time if the text is still the same, else an estimate (headless runs never draw).
  Vector2 WorldSize() const;
  void RememberSize(float scaledFontSize, Vector2 worldSize);

  CachedText cache_;
  std::string measuredText_;
  float measuredFontSize_ = 0.0f;
  Vector2 measuredSize_;
  // What the cached bounds were made from; the measured size counts as changed each time it is redone.
  std::string boundsText_;
  float boundsFontSize_ = 0.0f;
  Alignment boundsAlignment_ = Alignment::Center;
  std::uint64_t measurements_ = 0;
  std::uint64_t boundsMeasurements_ = 0;
};

}  // namespace jg
