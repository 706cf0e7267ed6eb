// The player's jelly (body and its two faces) and the spiky enemy.

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

// The body and both faces share one canvas size, so a point on a face falls on the same point of
// the body. At 100 pixels per unit, 90 by 80 makes the jelly 0.9 by 0.8 world units.
constexpr int kJellyWidth = 90;
constexpr int kJellyHeight = 80;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInk = Hex(0x2A1033);

// A dome melted into a rounded base, so the jelly sits on its bottom and squashes there.
Shape JellyShape() {
  return SmoothUnion(Ellipse({45.0f, 42.0f}, {39.0f, 34.0f}), Box({5.0f, 5.0f, 80.0f, 30.0f}, 15.0f), 10.0f);
}

void PaintJellyBody(ImageCanvas& canvas) {
  const Shape body = JellyShape();
  // Slightly see-through in the middle and solid at the rim, like a gummy held against the light.
  const Shader flesh = RadialGradient({34.0f, 54.0f}, 58.0f, Hex(0xFFB8DD, 0.9f), Hex(0xFF5FAE, 0.93f));
  Fill(canvas, body, Rimmed(flesh, Hex(0xE22D8C), 10.0f));
  FillSoft(canvas, Ellipse({45.0f, 15.0f}, {24.0f, 5.0f}), WithAlpha(kWhite, 0.3f), 6.0f);
  GlossyHighlight(canvas, {29.0f, 64.0f}, {13.0f, 7.0f}, 0.9f);
  Fill(canvas, Circle({47.0f, 68.0f}, 2.6f), WithAlpha(kWhite, 0.8f));
  Stroke(canvas, body, 3.0f, Hex(0xA3195F));
}

// Both glints keep the same offsets in either eye instead of being mirrored, so the eyes look lit
// from one side.
void DrawEye(ImageCanvas& canvas, Vector2 center) {
  const Vector2 radii{8.5f, 10.5f};
  Fill(canvas, Ellipse(center, radii), VerticalGradient(center.y - radii.y, Hex(0x6A2C7E), center.y + 2.0f, kInk));
  Fill(canvas, Circle(center + Vector2{2.8f, 4.2f}, 3.7f), kWhite);
  Fill(canvas, Circle(center + Vector2{-3.0f, -4.6f}, 1.7f), kWhite);
}

void DrawCheeksAndEyes(ImageCanvas& canvas) {
  FillSoft(canvas, Ellipse({18.0f, 33.0f}, {6.5f, 3.8f}), Hex(0xFF2F74, 0.55f), 3.0f);
  FillSoft(canvas, Ellipse({72.0f, 33.0f}, {6.5f, 3.8f}), Hex(0xFF2F74, 0.55f), 3.0f);
  DrawEye(canvas, {31.0f, 44.0f});
  DrawEye(canvas, {59.0f, 44.0f});
}

void PaintJellyFace(ImageCanvas& canvas) {
  DrawCheeksAndEyes(canvas);
  // From 205 to 335 degrees the arc is centred on 270, the bottom of its circle, which makes a
  // smile.
  Fill(canvas, Arc({45.0f, 35.0f}, 6.5f, 205.0f, 335.0f, 3.2f), kInk);
}

void PaintJellyFaceEating(ImageCanvas& canvas) {
  DrawCheeksAndEyes(canvas);
  const Shape mouth = Ellipse({45.0f, 27.0f}, {8.5f, 8.0f});
  Fill(canvas, mouth, VerticalGradient(19.0f, Hex(0x7A1846), 35.0f, Hex(0x3A0A24)));
  // The tongue's circle tops out at y 17 + 7.5 = 24.5 and is clipped to the mouth, which starts at
  // y 19, so it cannot spill over the lower lip.
  Fill(canvas, Intersection(mouth, Circle({45.0f, 17.0f}, 7.5f)), Hex(0xFF7096));
  Stroke(canvas, mouth, 2.0f, kInk);
}

// An angry eye: the brow cuts the top off the white.
void DrawAngryEye(ImageCanvas& canvas, Vector2 center, float inward) {
  // `inward` is 1 for the left eye and -1 for the right, and mirrors the x offsets. For the left
  // eye at (23, 31) the brow runs from (16.5, 40.5) down to (27.2, 36.2), towards the middle of
  // the face.
  const Shape brow = Capsule(center + Vector2{-6.5f * inward, 9.5f}, center + Vector2{4.2f * inward, 5.2f}, 2.2f);
  Fill(canvas, Difference(Ellipse(center, {5.6f, 6.2f}), Grown(brow, 1.2f)), kWhite);
  Fill(canvas, Circle(center + Vector2{1.6f * inward, -1.2f}, 2.8f), Hex(0x14051C));
  Fill(canvas, Circle(center + Vector2{2.4f * inward, -0.2f}, 0.9f), kWhite);
  Fill(canvas, brow, Hex(0x14051C));
}

void PaintEnemy(ImageCanvas& canvas) {
  const Vector2 center{30.0f, 30.0f};
  const Shape spikes = Grown(Star(center, 12, 25.5f, 16.0f, 7.5f), 1.0f);
  DropShadow(canvas, spikes, {0.0f, -1.5f}, 3.0f, 0.25f);
  Fill(canvas, spikes, RadialGradient(center, 27.0f, Hex(0x2C0E40), Hex(0xA458DC)));
  Stroke(canvas, spikes, 1.6f, Hex(0x12051C));
  const Shape ball = Circle(center, 18.5f);
  Fill(canvas, ball, Rimmed(RadialGradient({24.0f, 37.0f}, 26.0f, Hex(0xB36AE6), Hex(0x5A2480)), Hex(0x3A1456), 4.0f));
  GlossyHighlight(canvas, {23.0f, 42.0f}, {7.0f, 3.8f}, 0.55f);
  DrawAngryEye(canvas, {23.0f, 31.0f}, 1.0f);
  DrawAngryEye(canvas, {37.0f, 31.0f}, -1.0f);
  // Centred on 90 degrees, the top of its circle, so this mouth turns down.
  Fill(canvas, Arc({30.0f, 15.5f}, 5.0f, 35.0f, 145.0f, 2.4f), Hex(0x14051C));
}

// A pivot of 0.05 on a height of 80 puts the jelly's origin 4 pixels above the canvas bottom,
// close to its foot at y 5, so a squash leaves the foot almost still. The three jelly pieces must
// keep the same pivot, or the faces would shift against the body.
constexpr ArtRecipe kRecipes[] = {
    {"jelly_body", WorldFrame(kJellyWidth, kJellyHeight, {0.5f, 0.05f}), PaintJellyBody},
    {"jelly_face", WorldFrame(kJellyWidth, kJellyHeight, {0.5f, 0.05f}), PaintJellyFace},
    {"jelly_face_eat", WorldFrame(kJellyWidth, kJellyHeight, {0.5f, 0.05f}), PaintJellyFaceEating},
    {"enemy", WorldFrame(60, 60), PaintEnemy},
};

}  // namespace

std::span<const ArtRecipe> CharacterArt() { return kRecipes; }

}  // namespace jg
