// The window backend on SDL's dummy video driver: no display needed, SDL's software renderer onto the
// window's surface. A real window is checked by hand under xvfb-run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/render/sdl_window_renderer.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

class WindowRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL reads the driver's name when its video part starts, so the variable is set before the
    // window is created.
    try {
      window.emplace(SdlWindowOptions{.title = "test", .width = 90, .height = 160, .vsync = false});
    } catch (const std::runtime_error& error) {
      // A skip in SetUp keeps the test body from running, so the tests can use the window without
      // checking the optional.
      GTEST_SKIP() << error.what();
    }
  }
  void TearDown() override {
    // The window goes before the variable that chose its driver.
    window.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }

  testing::LogCapture log;
  std::optional<SdlWindowRenderer> window;
};

TEST_F(WindowRendererTest, OutputIsTheDrawableSizeOfAPortraitWindow) {
  EXPECT_EQ(window->Width(), 90);
  EXPECT_EQ(window->Height(), 160);
  EXPECT_NE(window->Window(), nullptr);
  EXPECT_FALSE(window->IsAccelerated()) << "the dummy driver has no GPU";
}

TEST_F(WindowRendererTest, DrawsWithTheSharedCodeAndCapturesBeforeShowing) {
  window->BeginFrame({0.0f, 0.0f, 0.0f, 1.0f});
  window->FillRect({0.0f, 0.0f, 10.0f, 10.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  const auto text = window->RenderText("Jellyglide", 20, {1.0f, 1.0f, 1.0f, 1.0f});
  ASSERT_NE(text, nullptr);
  window->DrawTexture(*text, {0.0f, 100.0f, 90.0f, 30.0f}, 0.0f, {});
  Image frame;
  // Captured before EndFrame, because SDL does not promise the back buffer's content once it has
  // been presented.
  ASSERT_TRUE(window->Capture(frame));
  window->EndFrame();

  // The first point lies inside the 10 × 10 red square, the second outside both the square and the
  // text.
  EXPECT_EQ(testing::PixelAt(frame, 5, 5), testing::kRed);
  EXPECT_EQ(testing::PixelAt(frame, 50, 50), testing::kBlack);
}

}  // namespace
}  // namespace jg
