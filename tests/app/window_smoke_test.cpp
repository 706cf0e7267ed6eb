// The real binary in a real window (an X server in memory): it opens the window, draws and writes a
// screenshot that is not blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/render/png_file.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowSmokeTest, OpensAWindowDrawsAndWritesAScreenshot) {
  if (!HaveXvfb()) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  testing::TempDir data;
  const std::string shot = data / "window.png";
  const auto run = testing::RunGame(
      {"--seed", "1", "--frames", "60", "--screenshot", "45:" + shot, "--data-dir", data.Path().string()},
      // The X and GL client libraries keep a few allocations for the
      // process's life; the sanitizer build would call them leaks.
      "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
      "xvfb-run -a -s '-screen 0 1280x1024x24'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::optional<Image> picture = ReadPng(shot);
  ASSERT_TRUE(picture.has_value()) << run.output;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture->height; y += 7) {
    for (int x = 0; x < picture->width; x += 7) {
      const std::uint8_t* p = picture->Pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  EXPECT_GT(colours.size(), 50u) << "the window picture is blank or nearly so";
}

// The picture is what the game draws into: a 9:16 window as tall as the desktop allows, never taller.
TEST(WindowSmokeTest, OpensAtTheLargestPortraitSizeThatFitsTheDisplay) {
  if (!HaveXvfb()) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  const struct {
    const char* display;
    std::vector<std::string> extra;
    int width, height;
  } cases[] = {
      {"1366x768x24", {}, 432, 768},
      {"1280x720x24", {}, 405, 720},
      {"1280x1024x24", {"--screen", "360x640"}, 360, 640},  // asked for and fits: kept
      {"1366x768x24", {"--screen", "720x1280"}, 432, 768},  // asked for, too tall: made to fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    testing::TempDir data;
    const std::string shot = data / "window.png";
    std::vector<std::string> arguments{"--seed",       "1",          "--frames",   "20",
                                       "--screenshot", "10:" + shot, "--data-dir", data.Path().string()};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const auto run = testing::RunGame(arguments,
                                      "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
                                      "xvfb-run -a -s '-screen 0 " +
                                          std::string(c.display) + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::optional<Image> picture = ReadPng(shot);
    ASSERT_TRUE(picture.has_value()) << run.output;
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
  }
}

}  // namespace
}  // namespace jg
