/*
 * Draws a label as one texture per line. Draw works out the raster size and the unscaled width,
 * LayoutIsCurrent compares them with those the stored lines were made for, and LayOut breaks the
 * text again only when something differs. BlockTop and LineLeft then place each line, with y
 * growing upwards. Changing the text or the wrapping only sets a flag, so Lines and DrawnPixelSize
 * keep describing the last layout until the next Draw.
 */
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/ui/word_wrap.h"

namespace jg {
namespace {

// Widths closer than this lay out the same; it keeps float noise in scaled layouts from re-wrapping.
constexpr float kWidthTolerance = 0.5f;
// Measured once per layout for the distance between lines.
constexpr std::string_view kLineHeightSample = "Ag";
constexpr Color kRasterColor{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

UIText::UIText(std::string text, float fontSize, Color color)
    : UIGraphic(color), text_(std::move(text)), fontSize_(fontSize) {}

void UIText::SetText(std::string_view text) {
  if (text != text_) {
    text_.assign(text);
    textChanged_ = true;
  }
}

void UIText::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void UIText::SetWordWrap(bool wrap) {
  if (wrap != wordWrap_) {
    wordWrap_ = wrap;
    textChanged_ = true;
  }
}

void UIText::SetShrinkToFit(bool shrink) {
  if (shrink != shrinkToFit_) {
    shrinkToFit_ = shrink;
    textChanged_ = true;
  }
}

int UIText::RasterSize(float canvasScale) const {
  // A font size of 48 at canvas scale 0.5 gives 24 pixels; tiny sizes stop at 1.
  return std::max(1, static_cast<int>(std::lround(fontSize_ * canvasScale)));
}

bool UIText::LayoutIsCurrent(const Renderer& renderer, int pixelSize, float width) const {
  // A new font size needs no flag because it shows up as a different pixelSize; one that rounds to
  // the same pixel size keeps the layout.
  return !textChanged_ && laidOutFor_ == renderer.Identity() && laidOutPixelSize_ == pixelSize &&
         std::abs(laidOutWidth_ - width) <= kWidthTolerance;
}

void UIText::LayOut(Renderer& renderer, int pixelSize, float width) {
  // Shrinking overrides wrapping: with an infinite width only '\n' breaks a line.
  const bool wrap = wordWrap_ && !shrinkToFit_;
  const float maxWidth = wrap ? width : std::numeric_limits<float>::infinity();
  lineCount_ = WrapWords(text_, maxWidth, renderer, pixelSize, lines_);
  // Runs after WrapWords because it measures the lines just written.
  drawnPixelSize_ = shrinkToFit_ ? FittedPixelSize(renderer, pixelSize, width) : pixelSize;
  lineHeight_ = renderer.MeasureText(kLineHeightSample, drawnPixelSize_).y;
  // Only grows, so spare textures stay for longer texts; lineCount_ tells how many are in use.
  if (lineTextures_.size() < lineCount_) {
    lineTextures_.resize(lineCount_);
  }
  textChanged_ = false;
  laidOutFor_ = renderer.Identity();
  // The size asked for, not the shrunk one; otherwise a shrunk label would be laid out again on
  // every draw.
  laidOutPixelSize_ = pixelSize;
  laidOutWidth_ = width;
}

int UIText::FittedPixelSize(Renderer& renderer, int pixelSize, float width) const {
  const auto widest = [&](int size) {
    float most = 0.0f;
    for (std::size_t i = 0; i < lineCount_; ++i) {
      most = std::max(most, renderer.MeasureText(lines_[i], size).x);
    }
    return most;
  };
  const float full = widest(pixelSize);
  // The second test covers text with only blank lines and keeps the division below away from zero.
  if (full <= width || full <= 0.0f) {
    return pixelSize;
  }
  // Glyph widths do not scale exactly with the size; step down from the proportional guess.
  int size = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * width / full));
  while (size > 1 && widest(size) > width) {
    --size;
  }
  return size;
}

float UIText::BlockTop(const ScreenRect& rect, float blockHeight) const {
  switch (vertical_) {
    case VerticalAlignment::Top: return rect.y + rect.height;
    // A block 40 high in a rectangle from 100 to 160 has its top at 150, leaving 10 above and
    // below.
    case VerticalAlignment::Middle: return rect.y + (rect.height + blockHeight) * 0.5f;
    case VerticalAlignment::Bottom: break;
  }
  return rect.y + blockHeight;
}

float UIText::LineLeft(const ScreenRect& rect, float lineWidth) const {
  switch (horizontal_) {
    case HorizontalAlignment::Left: return rect.x;
    // A line wider than the rectangle sticks out equally on both sides: 140 in 100 starts 20 to
    // the left.
    case HorizontalAlignment::Center: return rect.x + (rect.width - lineWidth) * 0.5f;
    case HorizontalAlignment::Right: break;
  }
  return rect.x + rect.width - lineWidth;
}

void UIText::Draw(Renderer& renderer, const LayoutFrame& frame) {
  const Color color = DrawColor();
  const float scaleX = std::abs(frame.scale.x);
  const float scaleY = std::abs(frame.scale.y);
  // Leaving at zero scale also protects the division by scaleX below.
  if (text_.empty() || color.a <= 0.0f || scaleX <= 0.0f || scaleY <= 0.0f) {
    return;
  }
  // Laid out at scale 1, so a panel popping in by scale keeps its lines and textures.
  const int pixelSize = RasterSize(frame.canvasScale);
  const float width = frame.rect.width / scaleX;
  if (!LayoutIsCurrent(renderer, pixelSize, width)) {
    LayOut(renderer, pixelSize, width);
  }

  const float lineStep = lineHeight_ * scaleY;
  const float top = BlockTop(frame.rect, lineStep * static_cast<float>(lineCount_));
  for (std::size_t i = 0; i < lineCount_; ++i) {
    const Texture* texture = lineTextures_[i].Get(renderer, lines_[i], drawnPixelSize_, kRasterColor);
    if (texture == nullptr) {
      continue;  // a blank line still takes its place
    }
    const float lineWidth = static_cast<float>(texture->Width()) * scaleX;
    const float lineHeight = static_cast<float>(texture->Height()) * scaleY;
    const float lineBottom = top - lineStep * static_cast<float>(i + 1);
    // A texture's height may differ from the line step, so it is centred in its line's slot.
    const ScreenRect destination{LineLeft(frame.rect, lineWidth), lineBottom + (lineStep - lineHeight) * 0.5f,
                                 lineWidth, lineHeight};
    renderer.DrawTexture(*texture, destination, 0.0f, color);
  }
}

}  // namespace jg
