// What the jelly collects: three candies, the golden special with its glow, and reward confetti.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A peppermint swirl: stripes that twist with the radius, antialiased through the sine.
Shader Swirl(Vector2 center, Color base, Color stripe) {
  // Six stripes meet at the centre. The count must be whole: atan2 jumps by a full turn on the
  // left side, and only whole waves hide that seam. The radius term twists the stripes by about 36
  // degrees from the centre to a rim at 13.5 pixels.
  return [=](Vector2 p, float) {
    const Vector2 offset = p - center;
    const float wave = std::sin(6.0f * std::atan2(offset.y, offset.x) + offset.Length() * 0.28f);
    // Wave values beyond 0.35 either way give a pure colour, and those between blend: 0 gives an
    // even mix, 0.07 gives 60% stripe.
    const float t = std::clamp(wave / 0.35f * 0.5f + 0.5f, 0.0f, 1.0f);
    return Color::Lerp(base, stripe, t);
  };
}

// A fan whose narrow point faces the candy, with direction -1 for the left end and 1 for the
// right. For the left one the point lands at x 14.5, under the body, which starts at 11.5. Growing
// by 1.8 rounds the corners.
Shape WrapperEnd(Vector2 tip, float direction) {
  return Grown(
      Polygon({{tip.x - 9.0f * direction, 25.0f}, {tip.x, 35.0f}, {tip.x + 1.5f * direction, 25.0f}, {tip.x, 15.0f}}),
      1.8f);
}

void PaintWrappedCandy(ImageCanvas& canvas) {
  const Vector2 center{25.0f, 25.0f};
  const Color ink = Hex(0xB01238);
  const Shape left = WrapperEnd({5.5f, 25.0f}, -1.0f);
  const Shape right = WrapperEnd({44.5f, 25.0f}, 1.0f);
  const Shape body = Circle(center, 13.5f);
  // One shadow for the joined outline; three separate ones would darken where they overlap.
  DropShadow(canvas, Union(Union(left, right), body), {0.0f, -1.5f}, 3.0f, 0.22f);
  for (const Shape* end : {&left, &right}) {
    Fill(canvas, *end, VerticalGradient(15.0f, Hex(0xFF6F8C), 35.0f, Hex(0xFFB2C2)));
    Stroke(canvas, *end, 1.8f, ink);
  }
  // Painted after the ends so that it covers their inner points.
  Fill(canvas, body, Rimmed(Swirl(center, Hex(0xFF3D63), Hex(0xFFF4F6)), Hex(0xE0244A, 1.0f), 2.5f));
  GlossyHighlight(canvas, {21.0f, 32.0f}, {7.0f, 4.0f}, 0.85f);
  Stroke(canvas, body, 2.0f, ink);
}

// The arc's centre line peaks at y 24, so the bean's middle spans y 14.5 to 33.5 while its round
// ends hang down to about 10.7.
void PaintJellyBean(ImageCanvas& canvas) {
  // A kidney bean: a thick stroke bent along a circle.
  const Shape bean = Arc({25.0f, 3.0f}, 21.0f, 55.0f, 125.0f, 19.0f);
  DropShadow(canvas, bean, {0.0f, -1.5f}, 3.0f, 0.22f);
  const Shader flesh = RadialGradient({18.0f, 30.0f}, 30.0f, Hex(0xC4F27A), Hex(0x5FC92E));
  Fill(canvas, bean, Rimmed(flesh, Hex(0x3E9C1F), 4.0f));
  for (const Vector2 speck : {Vector2{31.0f, 27.0f}, {25.0f, 20.0f}, {36.0f, 19.0f}, {13.0f, 19.0f}}) {
    Fill(canvas, Circle(speck, 1.1f), Hex(0xE9FFC7, 0.8f));
  }
  GlossyHighlight(canvas, {21.0f, 29.5f}, {7.5f, 3.2f}, 0.85f);
  Stroke(canvas, bean, 2.0f, Hex(0x2E7414));
}

void PaintGumdrop(ImageCanvas& canvas) {
  // Ellipse and box share their lowest point, y 5, so the box widens the foot into a flat base and
  // the blend smooths the joins.
  const Shape drop = SmoothUnion(Ellipse({25.0f, 24.0f}, {18.0f, 19.0f}), Box({6.0f, 5.0f, 38.0f, 14.0f}, 6.0f), 6.0f);
  DropShadow(canvas, drop, {0.0f, -1.5f}, 3.0f, 0.22f);
  const Shader flesh = VerticalGradient(5.0f, Hex(0xFF7A1A), 42.0f, Hex(0xFFC247));
  Fill(canvas, drop, Rimmed(flesh, Hex(0xF0640F), 3.5f));
  // Sugar crystals.
  for (const Vector2 grain : {Vector2{15.0f, 20.0f},
                              {22.0f, 13.0f},
                              {31.0f, 18.0f},
                              {36.0f, 27.0f},
                              {28.0f, 35.0f},
                              {18.0f, 29.0f},
                              {25.0f, 24.0f},
                              {33.0f, 10.0f},
                              {12.0f, 11.0f}}) {
    Fill(canvas, Box({grain.x - 1.1f, grain.y - 1.1f, 2.2f, 2.2f}, 0.6f), Hex(0xFFF6DA, 0.85f));
  }
  GlossyHighlight(canvas, {20.0f, 35.0f}, {8.0f, 4.5f}, 0.85f);
  Stroke(canvas, drop, 2.0f, Hex(0xA8460A));
}

void PaintStarCandy(ImageCanvas& canvas) {
  const Vector2 center{27.5f, 26.5f};
  // Tips reach 24 pixels from the centre and the stroke adds 1, which still fits the 55-pixel
  // frame.
  const Shape star = Grown(Star(center, 5, 21.5f, 10.5f), 2.5f);
  DropShadow(canvas, star, {0.0f, -1.5f}, 3.0f, 0.25f);
  Fill(canvas, star, Rimmed(VerticalGradient(6.0f, Hex(0xFFA000), 48.0f, Hex(0xFFEB7A)), Hex(0xF59300), 4.0f));
  Fill(canvas, Grown(Star(center, 5, 11.0f, 5.5f), 1.5f), Hex(0xFFF6C4, 0.55f));
  GlossyHighlight(canvas, {22.0f, 36.0f}, {6.0f, 3.5f}, 0.8f);
  Stroke(canvas, star, 2.0f, Hex(0xA65800));
  Sparkle(canvas, {40.0f, 41.0f}, 5.5f, kWhite);
}

void PaintGlow(ImageCanvas& canvas) {
  const Vector2 center{45.0f, 45.0f};
  // Pale in the middle: blended over a blue sky, a saturated gold would turn muddy green.
  const Color core = Hex(0xFFF6C2);
  const Color rim = Hex(0xFFD54A);
  Fill(canvas, Circle(center, 45.0f), [=](Vector2 p, float) {
    // The cap at 1 matters for fringe pixels past the radius: a negative fade raised to 1.3 would
    // not be a number. Halfway out, fade is 0.5 and alpha about 0.39; at the rim it reaches 0, so
    // the circle shows no edge.
    const float fade = 1.0f - std::min((p - center).Length() / 45.0f, 1.0f);
    return WithAlpha(Color::Lerp(rim, core, fade), 0.95f * std::pow(fade, 1.3f));
  });
}

void PaintConfetti(ImageCanvas& canvas) { canvas.Fill(kWhite); }

// The painters use fixed coordinates, so changing a frame's size means redrawing its picture to
// match.
constexpr ArtRecipe kRecipes[] = {
    {"candy_1", WorldFrame(50, 50), PaintWrappedCandy},
    {"candy_2", WorldFrame(50, 50), PaintJellyBean},
    {"candy_3", WorldFrame(50, 50), PaintGumdrop},
    {"candy_special", WorldFrame(55, 55), PaintStarCandy},
    {"glow", WorldFrame(90, 90), PaintGlow},
    {"confetti", WorldFrame(8, 5), PaintConfetti},
};

}  // namespace

std::span<const ArtRecipe> PickupArt() { return kRecipes; }

}  // namespace jg
