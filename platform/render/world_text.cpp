/*
 * Draws a line of text at an object's position and supplies the bounds used to decide its
 * visibility. Before the first draw the size is estimated from the character count. Draw measures
 * the rasterised texture and stores its size in world units, and WorldBounds uses that while the
 * text and scaled font size still match.
 */
#include "platform/render/world_text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/angle.h"

namespace jg {
namespace {

// DejaVu Sans averages a little over half an em per character and is 1.16 em tall.
constexpr float kEstimatedAdvance = 0.6f;
constexpr float kLineHeight = 1.17f;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte é counts once.
std::size_t CodePointCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// How far the line's centre lies to the right of the anchor, as a fraction of its width.
float CenterOffset(WorldText::Alignment alignment) {
  switch (alignment) {
    case WorldText::Alignment::Left: return 0.5f;
    case WorldText::Alignment::Center: return 0.0f;
    case WorldText::Alignment::Right: return -0.5f;
  }
  return 0.0f;
}

}  // namespace

float WorldText::ScaledFontSize() const { return fontSize * std::abs(Object().LossyScale().y); }

Vector2 WorldText::WorldSize() const {
  const float size = ScaledFontSize();
  if (measuredFontSize_ == size && measuredText_ == text) {
    return measuredSize_;
  }
  // Five characters at size 0.5 are estimated as 0.5 * 0.6 * 5 = 1.5 wide and 0.585 tall.
  return {size * kEstimatedAdvance * static_cast<float>(CodePointCount(text)), size * kLineHeight};
}

void WorldText::RememberSize(float scaledFontSize, Vector2 worldSize) {
  if (measuredText_ != text) {
    measuredText_ = text;
  }
  // Counting only real changes keeps the cached bounds valid while the same text is drawn at the
  // same size.
  if (measuredFontSize_ != scaledFontSize || !(measuredSize_ == worldSize)) {
    ++measurements_;
  }
  measuredFontSize_ = scaledFontSize;
  measuredSize_ = worldSize;
}

bool WorldText::BoundsInputsChanged() {
  const bool changed = text != boundsText_ || fontSize != boundsFontSize_ || alignment != boundsAlignment_ ||
                       measurements_ != boundsMeasurements_;
  if (changed) {
    // The next call compares against these copies, so a change is reported once and the caller
    // must rebuild the bounds then.
    boundsText_ = text;
    boundsFontSize_ = fontSize;
    boundsAlignment_ = alignment;
    boundsMeasurements_ = measurements_;
  }
  return changed;
}

WorldRect WorldText::WorldBounds() const {
  if (text.empty()) {
    return WorldRect::Empty();
  }
  const Vector2 size = WorldSize();
  const float centerX = CenterOffset(alignment) * size.x;
  return WorldRect::AroundTurnedRect(Object().Position().XY(), {centerX - size.x * 0.5f, -size.y * 0.5f},
                                     {centerX + size.x * 0.5f, size.y * 0.5f}, Object().Rotation());
}

void WorldText::Draw(Renderer& renderer, const ViewTransform& view) {
  const float scaledFontSize = ScaledFontSize();
  const float pixelsPerUnit = view.PixelsPerUnit();
  // Size 0.5 at 100 pixels per unit is rasterised at 50 pixels; the minimum of 1 keeps tiny text
  // from asking for size 0.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(scaledFontSize * pixelsPerUnit)));
  const Texture* texture = cache_.Get(renderer, text, pixelSize, kWhite);
  if (texture == nullptr) {
    return;
  }
  const Vector2 pixels{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  RememberSize(scaledFontSize, pixels * (1.0f / pixelsPerUnit));

  const float rotation = Object().Rotation();
  const Vector2 anchor = view.WorldToScreen(Object().Position().XY());
  const Vector2 center = anchor + Rotated({CenterOffset(alignment) * pixels.x, 0.0f}, rotation);
  const ScreenRect destination{center.x - pixels.x * 0.5f, center.y - pixels.y * 0.5f, pixels.x, pixels.y};
  renderer.DrawTexture(*texture, destination, rotation, color);
}

}  // namespace jg
