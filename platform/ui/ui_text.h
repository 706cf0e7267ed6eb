#pragma once
// UIText: a label laid out in its rectangle — aligned, wrapped at word boundaries within the
// rectangle's width, one cached texture per line.
//
// Text is rasterised in white at the canvas's pixel size and tinted and scaled when drawn, so colour
// animations and scale pop-ins never rasterise again; only changed lines are. The line layout is redone
// only when the text, the font size, the wrapping or the rectangle's (unscaled) width changes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/cached_text.h"
#include "platform/ui/ui_graphic.h"

namespace jg {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

class UIText : public UIGraphic {
 public:
  explicit UIText(std::string text = {}, float fontSize = 48.0f, Color color = {});

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);

  // In reference pixels; the canvas scales it to the screen.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float referencePixels) { fontSize_ = referencePixels; }

  HorizontalAlignment Horizontal() const { return horizontal_; }
  VerticalAlignment Vertical() const { return vertical_; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);

  // Off: lines break at '\n' only and may run past the rectangle.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);

  // On: lines break at '\n' only, and a line wider than the rectangle is drawn at the largest font
  // size that fits it, so a label never wraps or spills into what stands beside it.
  bool ShrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool shrink);

  // The raster size in pixels the last draw used (smaller than asked when shrunk to fit).
  int DrawnPixelSize() const { return drawnPixelSize_; }

  // The lines as the last draw laid them out.
  std::span<const std::string> Lines() const { return {lines_.data(), lineCount_}; }

  void Draw(Renderer& renderer, const LayoutFrame& frame) override;

 private:
  int RasterSize(float canvasScale) const;
  bool LayoutIsCurrent(const Renderer& renderer, int pixelSize, float width) const;
  void LayOut(Renderer& renderer, int pixelSize, float width);
  // The largest size up to `pixelSize` at which every line is at most `width` wide.
  int FittedPixelSize(Renderer& renderer, int pixelSize, float width) const;
  float BlockTop(const ScreenRect& rect, float blockHeight) const;
  float LineLeft(const ScreenRect& rect, float lineWidth) const;

  std::string text_;
  float fontSize_;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Center;
  VerticalAlignment vertical_ = VerticalAlignment::Middle;
  bool wordWrap_ = true;
  bool shrinkToFit_ = false;

  // What the current lines were laid out for.
  bool textChanged_ = true;
  std::uint64_t laidOutFor_ = 0;  // the renderer's identity
  int laidOutPixelSize_ = 0;      // as asked
  float laidOutWidth_ = 0.0f;
  int drawnPixelSize_ = 0;  // as drawn

  std::vector<std::string> lines_;
  std::size_t lineCount_ = 0;
  float lineHeight_ = 0.0f;
  std::vector<CachedText> lineTextures_;
};

}  // namespace jg
