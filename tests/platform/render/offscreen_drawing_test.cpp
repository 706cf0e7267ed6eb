// What the offscreen backend draws, read back pixel by pixel: the backend on its own first, then whole
// frames through the render system.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/render/offscreen_renderer.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::PixelAt;
using testing::Rgba;

// Colours as the renderer takes them, in floats from 0 to 1; the fixture's kRed, kBlue and the
// like are the bytes expected back.
constexpr Color kOpaqueRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOpaqueGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kOpaqueBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Red on the left half, blue on the right.
Image HalfRedHalfBlue(int size) {
  Image image;
  image.width = size;
  image.height = size;
  // Resizing fills the new bytes with zero, so the green channel needs no line of its own below.
  image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      // At size 20, columns 0 to 9 are red and 10 to 19 blue.
      const bool left = x < size / 2;
      p[0] = left ? 255 : 0;
      p[2] = left ? 0 : 255;
      p[3] = 255;
    }
  }
  return image;
}

class OffscreenBackendTest : public ::testing::Test {
 protected:
  // Captures what has been drawn so far; several tests call it without ending the frame. The check
  // is an EXPECT because an ASSERT cannot stand in a function that returns a value.
  Image Frame() {
    Image image;
    EXPECT_TRUE(renderer.Capture(image));
    return image;
  }

  // Declared before the renderer, so it is already listening when the renderer is made and still
  // there when it goes.
  testing::LogCapture log;
  OffscreenRenderer renderer{40, 40};
};

TEST_F(OffscreenBackendTest, OriginIsBottomLeftWithYUp) {
  renderer.BeginFrame(kOpaqueBlack);
  renderer.FillRect({0.0f, 0.0f, 10.0f, 5.0f}, kOpaqueRed);
  renderer.EndFrame();
  const Image frame = Frame();

  ASSERT_EQ(frame.width, 40);
  ASSERT_EQ(frame.height, 40);
  const std::uint8_t* lastRow = frame.Pixel(2, 39);  // rows are stored from the top
  EXPECT_EQ((Rgba{lastRow[0], lastRow[1], lastRow[2], lastRow[3]}), kRed);
  // The rectangle covers x 0 to 9 and y 0 to 4, so this is its last pixel, and the two checks
  // after it are the first ones outside to the right and above.
  EXPECT_EQ(PixelAt(frame, 9, 4), kRed);
  EXPECT_EQ(PixelAt(frame, 10, 4), kBlack);
  EXPECT_EQ(PixelAt(frame, 9, 5), kBlack);
}

TEST_F(OffscreenBackendTest, FillRectBlendsItsAlpha) {
  renderer.BeginFrame(kOpaqueBlue);
  renderer.FillRect({0.0f, 0.0f, 40.0f, 40.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
  const Rgba pixel = PixelAt(Frame(), 20, 20);
  // Half of white over blue gives red and green 0.5 * 255 = 127.5, hence the tolerance for
  // rounding; blue is full on both sides and stays 255.
  EXPECT_NEAR(pixel.r, 128, 2);
  EXPECT_NEAR(pixel.g, 128, 2);
  EXPECT_EQ(pixel.b, 255);
}

TEST_F(OffscreenBackendTest, TexturesAreTurnedCounterClockwiseMirroredAndTinted) {
  const auto texture = renderer.CreateTexture(HalfRedHalfBlue(20));
  const ScreenRect middle{10.0f, 10.0f, 20.0f, 20.0f};
  struct Case {
    const char* name;
    float rotation;
    bool flipX;
    Color tint;
    // Only the pair the rotation calls for is checked, left and right when unturned, top and
    // bottom when turned; the cases leave the other pair blank.
    Rgba left, right, top, bottom;
  };
  // A tint multiplies channel by channel: (0, 1, 1) takes all of red's one channel, leaving black,
  // and leaves blue as it was.
  const Case cases[] = {
      {"as is", 0.0f, false, kOpaqueWhite, kRed, kBlue, {}, {}},
      {"mirrored", 0.0f, true, kOpaqueWhite, kBlue, kRed, {}, {}},
      // A quarter turn counter-clockwise brings the right half to the top.
      {"quarter turn", 90.0f, false, kOpaqueWhite, {}, {}, kBlue, kRed},
      {"tinted", 0.0f, false, {0.0f, 1.0f, 1.0f, 1.0f}, kBlack, kBlue, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.BeginFrame(kOpaqueBlack);
    renderer.DrawTextureFlipped(*texture, middle, c.rotation, c.tint, c.flipX);
    const Image frame = Frame();
    if (c.rotation == 0.0f) {
      // The picture covers 10 to 30 both ways with its middle at 20, so the sample points lie
      // about five pixels to either side of the line between the colours.
      EXPECT_EQ(PixelAt(frame, 14, 20), c.left);
      EXPECT_EQ(PixelAt(frame, 25, 20), c.right);
    } else {
      EXPECT_EQ(PixelAt(frame, 20, 25), c.top);
      EXPECT_EQ(PixelAt(frame, 20, 14), c.bottom);
    }
  }
}

TEST_F(OffscreenBackendTest, TintAlphaFadesATexture) {
  const auto texture = renderer.CreateTexture(*testing::SolidImage(8, 8, kOpaqueWhite));
  renderer.BeginFrame(kOpaqueBlack);
  renderer.DrawTexture(*texture, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 0.25f});
  // A quarter of white over black is 0.25 * 255 = 63.75.
  EXPECT_NEAR(PixelAt(Frame(), 20, 20).r, 64, 2);
}

TEST_F(OffscreenBackendTest, ClipRectanglesNestByIntersection) {
  const ScreenRect everything{0.0f, 0.0f, 40.0f, 40.0f};
  renderer.BeginFrame(kOpaqueBlack);
  renderer.PushClip({0.0f, 0.0f, 20.0f, 40.0f});   // left half
  renderer.PushClip({10.0f, 0.0f, 30.0f, 20.0f});  // bottom, from x 10: the two leave [10,20) x [0,20)
  renderer.FillRect(everything, kOpaqueRed);
  // Popping must bring back the outer clip as it was, not the narrowed one and not the whole
  // surface.
  renderer.PopClip();
  renderer.FillRect({0.0f, 30.0f, 40.0f, 10.0f}, kOpaqueGreen);  // the outer clip holds again
  renderer.PushClip({30.0f, 0.0f, 10.0f, 10.0f});                // nothing in common with the left half
  renderer.FillRect(everything, kOpaqueBlue);
  renderer.PopClip();
  renderer.PopClip();
  renderer.FillRect({35.0f, 35.0f, 5.0f, 5.0f}, kOpaqueWhite);  // and none at all
  const Image frame = Frame();

  // Each black sample below falls outside one clip: x 5 is left of the inner one, x 25 is right of
  // the outer one, and y 25 is above the inner one.
  EXPECT_EQ(PixelAt(frame, 15, 10), kRed);
  EXPECT_EQ(PixelAt(frame, 5, 10), kBlack);
  EXPECT_EQ(PixelAt(frame, 25, 10), kBlack);
  EXPECT_EQ(PixelAt(frame, 15, 25), kBlack);
  EXPECT_EQ(PixelAt(frame, 5, 35), kGreen);
  // The green rectangle spans the whole width, so black here shows that the left-half clip still
  // cut it after the pop.
  EXPECT_EQ(PixelAt(frame, 25, 35), kBlack);
  EXPECT_EQ(PixelAt(frame, 35, 5), kBlack) << "an empty intersection draws nothing";
  EXPECT_EQ(PixelAt(frame, 37, 37), kWhite);
}

TEST_F(OffscreenBackendTest, BeginFrameDropsClipsLeftOver) {
  renderer.BeginFrame(kOpaqueBlack);
  // Left on the stack on purpose: if it survived the next BeginFrame, only the bottom-left pixel
  // would turn red and (30, 30) would stay black.
  renderer.PushClip({0.0f, 0.0f, 1.0f, 1.0f});
  renderer.BeginFrame(kOpaqueBlack);
  renderer.FillRect({0.0f, 0.0f, 40.0f, 40.0f}, kOpaqueRed);
  EXPECT_EQ(PixelAt(Frame(), 30, 30), kRed);
}

TEST_F(OffscreenBackendTest, TargetsHaveTheirOwnOriginAndAreDrawnLikeTextures) {
  const auto target = renderer.CreateTarget(10, 20);
  ASSERT_NE(target, nullptr);
  renderer.SetTarget(target.get());
  // With a target set, BeginFrame clears that target and drawing uses its size and its own
  // bottom-left origin.
  renderer.BeginFrame(kOpaqueBlue);
  renderer.FillRect({0.0f, 0.0f, 10.0f, 5.0f}, kOpaqueRed);  // the bottom quarter of the target
  // Drawing goes back to the screen before the target is used as a texture, since a target cannot
  // be drawn from while it is being drawn into.
  renderer.SetTarget(nullptr);
  renderer.BeginFrame(kOpaqueBlack);
  renderer.DrawTexture(*target, {0.0f, 0.0f, 20.0f, 40.0f}, 0.0f, kOpaqueWhite);
  const Image frame = Frame();

  // The 10 x 20 target is shown at twice its size, so its red rows 0 to 4 reach up to y 10 on
  // screen. A picture turned upside down would show blue here. The last sample, x 30, is past the
  // 20 pixels it covers.
  EXPECT_EQ(PixelAt(frame, 10, 5), kRed);
  EXPECT_EQ(PixelAt(frame, 10, 30), kBlue);
  EXPECT_EQ(PixelAt(frame, 30, 30), kBlack);
}

TEST_F(OffscreenBackendTest, BrokenImagesAndForeignTexturesDrawNothingAndSaySo) {
  Image empty;
  // An image without pixels still yields a texture object that can be passed to a draw; the
  // failure shows in the log and not as a null pointer.
  const auto broken = renderer.CreateTexture(empty);
  OffscreenRenderer other(8, 8);
  // SDL textures belong to the renderer that made them, so this one cannot be drawn by the test's
  // own renderer.
  const auto foreign = other.CreateTexture(*testing::SolidImage(2, 2, kOpaqueWhite));

  renderer.BeginFrame(kOpaqueBlack);
  renderer.DrawTexture(*broken, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, kOpaqueWhite);
  renderer.DrawTexture(*foreign, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, kOpaqueWhite);

  // One sample serves both draws: either of them would have covered the whole surface in white.
  EXPECT_EQ(PixelAt(Frame(), 20, 20), kBlack);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture not made"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "another renderer"));
}

TEST_F(OffscreenBackendTest, TexturesMayOutliveTheirRenderer) {
  std::shared_ptr<Texture> survivor;
  {
    OffscreenRenderer shortLived(8, 8);
    survivor = shortLived.CreateTexture(*testing::SolidImage(2, 2, kOpaqueWhite));
  }
  // The size is still answered after the renderer is gone, so it cannot come from asking SDL about
  // the freed texture.
  EXPECT_EQ(survivor->Width(), 2);
  survivor.reset();  // must not free what SDL already freed with the renderer (ASan watches)
}

// A texture the sprite kept from the first renderer is useless to the second, and with equal
// addresses a pointer cannot tell the two apart. Identity() can, because it differs for each life,
// and the sprite must end up with a texture the living renderer accepts.
TEST(RendererIdentityTest, ARendererMadeWhereADeadOneLivedGetsFreshTextures) {
  testing::LogCapture log;
  const Sprite sprite(testing::SolidImage(4, 4, kOpaqueRed), 1.0f);
  // The same storage twice: the second renderer has the first one's address.
  std::optional<OffscreenRenderer> renderer;
  const void* firstAddress = nullptr;
  std::uint64_t firstIdentity = 0;
  for (int life = 0; life < 2; ++life) {
    // An optional builds its value inside its own storage, which is what makes the address the
    // same in both lives; the assertion below confirms it before the rest is relied on.
    renderer.emplace(8, 8);
    if (life == 0) {
      firstAddress = &*renderer;
      firstIdentity = renderer->Identity();
    } else {
      ASSERT_EQ(&*renderer, firstAddress);
      EXPECT_NE(renderer->Identity(), firstIdentity);
    }
    renderer->BeginFrame(kOpaqueBlack);
    // The sprite outlives both renderers, so in the second life it comes here having already
    // served the first.
    const Sprite::Draw draw = sprite.DrawFor(*renderer, {0.0f, 0.0f, 8.0f, 8.0f});
    renderer->DrawTexture(*draw.texture, draw.destination, 0.0f, kOpaqueWhite);
    Image frame;
    ASSERT_TRUE(renderer->Capture(frame));
    EXPECT_EQ(PixelAt(frame, 4, 4), kRed) << "life " << life;
    renderer->EndFrame();
    renderer.reset();
  }
  // A stale texture would be refused with this message, so its absence shows that the second
  // renderer got one of its own.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "another renderer"));
}

// ------------------------------------------------------------------------------------- whole frames

// Draws a camera's render texture into the bottom-left quarter of the screen, as a UI raw image would.
class RawImageLayer : public DrawLayer {
 public:
  explicit RawImageLayer(std::shared_ptr<RenderTexture> texture) : texture_(std::move(texture)) {}
  int DrawOrder() const override { return 100; }
  void Draw(Renderer& renderer) override {
    // The camera's texture may not exist for this renderer; then the layer draws nothing.
    if (const Texture* texture = texture_->TextureFor(renderer)) {
      renderer.DrawTexture(*texture, {0.0f, 0.0f, renderer.Width() * 0.5f, renderer.Height() * 0.5f}, 0.0f, {});
    }
  }

 private:
  std::shared_ptr<RenderTexture> texture_;
};

// Fills the bottom-left 10 x 10 pixels with one colour at a chosen draw order, so a single sample
// there tells which layer drew last.
class FillLayer : public DrawLayer {
 public:
  FillLayer(int order, Color color) : order_(order), color_(color) {}
  int DrawOrder() const override { return order_; }
  void Draw(Renderer& renderer) override { renderer.FillRect({0.0f, 0.0f, 10.0f, 10.0f}, color_); }

 private:
  int order_;
  Color color_;
};

class FrameDrawingTest : public testing::RenderTest {
 protected:
  // The body runs after the members are built, so the renderer exists by the time the system gets
  // its address, although it is declared at the end of the class.
  FrameDrawingTest() { system.SetRenderer(&renderer); }

  // Runs one whole engine frame, in which the render system draws, and then reads the surface
  // back. Changes made to the scene between two calls therefore show in the second image.
  Image DrawnFrame() {
    RunFrames(1);
    Image image;
    EXPECT_TRUE(renderer.Capture(image));
    return image;
  }
  // Screen pixel of a world point seen by a camera at the origin with orthographic size 5.
  static Vector2 ScreenOf(float x, float y) {
    // Orthographic size is half the height in world units, so size 5 shows 10 units from bottom to
    // top and, on a 9:16 screen, 10 * 9 / 16 = 5.625 across. At 90 x 160 pixels that is 16 pixels
    // to a unit, and the point (1, 0) lands at (61, 80).
    return {(x / 5.625f + 0.5f) * kScreenWidth, (y / 10.0f + 0.5f) * kScreenHeight};
  }
  // The coordinates are relative to the middle of the view, so once a camera has moved they are no
  // longer world positions. The cast drops the fraction and picks the pixel that holds the point.
  static Rgba At(const Image& frame, float x, float y) {
    const Vector2 p = ScreenOf(x, y);
    return PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  OffscreenRenderer renderer{kScreenWidth, kScreenHeight};
};

TEST_F(FrameDrawingTest, SortingOrderDecidesWhichSpriteIsOnTop) {
  AddCamera();
  // Registered in this order; drawn by sorting order, then registration order.
  AddSprite("red", {-0.4f, 0.0f}, kOpaqueRed, 2);
  // Red was registered first, so registration alone would put it at the bottom; its order 2 lifts
  // it over these two, which share order 1 and fall back on registration.
  AddSprite("green", {0.0f, 0.0f}, kOpaqueGreen, 1);
  AddSprite("blue", {0.4f, 0.0f}, kOpaqueBlue, 1);
  const Image frame = DrawnFrame();

  EXPECT_EQ(At(frame, -0.2f, 0.0f), kRed) << "red over green: higher order";
  EXPECT_EQ(At(frame, 0.2f, 0.0f), kBlue) << "blue over green: same order, registered later";
  EXPECT_EQ(At(frame, 0.7f, 0.0f), kBlue);
  EXPECT_EQ(At(frame, -0.7f, 0.0f), kRed);
  EXPECT_EQ(At(frame, 0.0f, 0.0f), kRed);
  EXPECT_EQ(At(frame, 0.0f, 3.0f), kBlack) << "the camera's background";
}

TEST_F(FrameDrawingTest, SpritesFollowTheCamera) {
  SceneObject& camera = AddCamera();
  AddSprite("red", {2.0f, 3.0f}, kOpaqueRed);
  // The camera moves onto the sprite, so the sprite appears in the middle of the view, and view
  // point (-2, -3) is the world's origin, where nothing stands.
  camera.SetPosition({2.0f, 3.0f});
  const Image frame = DrawnFrame();
  EXPECT_EQ(At(frame, 0.0f, 0.0f), kRed);
  EXPECT_EQ(At(frame, -2.0f, -3.0f), kBlack);
}

TEST_F(FrameDrawingTest, ACameraDrawsIntoItsRenderTextureForARawImage) {
  // Bit n of a culling mask lets the camera see renderers whose layer is n; the main camera is
  // kept to layer 0 here and the minimap to layer 1.
  AddCamera().GetComponent<Camera>()->cullingMask = 1u << 0;
  // A second camera far away sees only layer 1 and draws into a 30 x 40 texture.
  SceneObject& minimap = AddCamera({100.0f, 0.0f}, 2.0f, "Untagged");
  Camera& minimapCamera = *minimap.GetComponent<Camera>();
  minimapCamera.cullingMask = 1u << 1;
  minimapCamera.backgroundColor = kOpaqueGreen;
  // Size 2 shows 4 units of height, and the texture's own shape of 30 x 40, not the screen's,
  // makes the width 3.
  minimapCamera.targetTexture = std::make_shared<RenderTexture>(30, 40);
  SpriteRenderer& marker = AddSprite("marker", {100.0f, 0.0f}, kOpaqueRed);
  marker.layer = 1;
  // Stands inside the minimap's view, which reaches from y -2 to 2, so nothing but its layer keeps
  // it out of the texture.
  SpriteRenderer& hiddenFromMinimap = AddSprite("hidden", {100.0f, 1.5f}, kOpaqueBlue);
  hiddenFromMinimap.layer = 0;
  RawImageLayer rawImage(minimapCamera.targetTexture);
  system.AddLayer(rawImage);
  const Image frame = DrawnFrame();
  // The layer is a local of this test while the system belongs to the fixture, so it is taken out
  // before it goes.
  system.RemoveLayer(rawImage);

  // The texture fills the bottom-left quarter: 45 x 80 screen pixels showing 3 x 4 world units.
  EXPECT_EQ(PixelAt(frame, 22, 40), kRed) << "the marker in the middle of the texture";
  EXPECT_EQ(PixelAt(frame, 3, 75), kGreen) << "the minimap background";
  // Row 70 of 80 is 70 / 80 * 4 - 2 = 1.5 units above the middle, right where the hidden sprite
  // stands.
  EXPECT_EQ(PixelAt(frame, 22, 70), kGreen) << "layer 0 is not the minimap's";
  EXPECT_EQ(PixelAt(frame, 70, 120), kBlack) << "the main camera sees nothing there";
}

TEST_F(FrameDrawingTest, ScreenCamerasDrawByDepthAndASeeThroughBackgroundKeepsWhatIsBelow) {
  Camera& world = *AddCamera().GetComponent<Camera>();
  world.depth = 0.0f;
  world.cullingMask = 1u << 0;
  Camera& overlay = *AddCamera({}, 5.0f, "Untagged").GetComponent<Camera>();
  overlay.depth = 1.0f;
  overlay.cullingMask = 1u << 1;
  // With alpha 0 the overlay must not wipe what the world camera drew before it.
  overlay.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
  AddSprite("ground", {0.0f, 0.0f}, kOpaqueRed);
  AddSprite("hud", {0.5f, 0.0f}, kOpaqueBlue).layer = 1;
  Image frame = DrawnFrame();
  EXPECT_EQ(At(frame, -0.3f, 0.0f), kRed);
  EXPECT_EQ(At(frame, 0.3f, 0.0f), kBlue) << "the overlay draws last";

  // Now the overlay, still drawn second, covers the whole screen before drawing its own sprite, so
  // the ground disappears.
  overlay.backgroundColor = kOpaqueGreen;
  frame = DrawnFrame();
  EXPECT_EQ(At(frame, -0.3f, 0.0f), kGreen) << "an opaque background covers the cameras below";
  // The change of depth alone swaps the two cameras: the world is drawn last, and its red ground
  // hides the overlay's blue sprite as well.
  world.depth = 2.0f;
  frame = DrawnFrame();
  EXPECT_EQ(At(frame, -0.3f, 0.0f), kRed);
  EXPECT_EQ(At(frame, 0.3f, 0.0f), kRed);
}

TEST_F(FrameDrawingTest, LayersDrawOverTheWorldInDrawOrder) {
  AddCamera();
  // World (-2.5, -4.5) falls on screen pixel (5, 8), close to the (5, 5) sampled below, so the
  // sprite shows there once no layer is left.
  AddSprite("everywhere", {-2.5f, -4.5f}, kOpaqueRed);  // under the layers' corner
  FillLayer top(20, kOpaqueBlue);
  FillLayer bottom(10, kOpaqueGreen);
  // The layer with the higher order is added first, so blue on top shows that draw order decides
  // and not the order of adding.
  system.AddLayer(top);
  system.AddLayer(bottom);
  Image frame = DrawnFrame();
  EXPECT_EQ(PixelAt(frame, 5, 5), kBlue);

  system.RemoveLayer(top);
  // Taking layers away one by one uncovers what was drawn under them, which shows that the lower
  // ones were drawn all along.
  frame = DrawnFrame();
  EXPECT_EQ(PixelAt(frame, 5, 5), kGreen);
  system.RemoveLayer(bottom);
  frame = DrawnFrame();
  EXPECT_EQ(PixelAt(frame, 5, 5), kRed);
}

TEST_F(FrameDrawingTest, WithoutACameraTheFrameIsClearedForTheLayers) {
  AddSprite("unseen", {}, kOpaqueRed);
  FillLayer layer(0, kOpaqueBlue);
  system.AddLayer(layer);
  const Image frame = DrawnFrame();
  system.RemoveLayer(layer);
  EXPECT_EQ(PixelAt(frame, 5, 5), kBlue);
  // The middle of the screen, where a camera at the origin would show the red sprite; black means
  // that the frame was cleared and no world was drawn.
  EXPECT_EQ(PixelAt(frame, 45, 80), kBlack);
}

}  // namespace
}  // namespace jg
