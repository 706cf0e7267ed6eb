// Ads on screen in a real window (an X server in memory): an interstitial and a rewarded video open
// over the game from the development build's ad buttons and close with "AdCloseButton".

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/render/png_file.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::set<std::uint32_t> Colours(const Image& picture) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.height; y += 7) {
    for (int x = 0; x < picture.width; x += 7) {
      const std::uint8_t* p = picture.Pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  return colours;
}

// The share of sampled pixels that differ clearly between two pictures of one size.
double ShareDiffering(const Image& a, const Image& b) {
  int differing = 0;
  int sampled = 0;
  for (int y = 0; y < a.height; y += 5) {
    for (int x = 0; x < a.width; x += 5) {
      const std::uint8_t* p = a.Pixel(x, y);
      const std::uint8_t* q = b.Pixel(x, y);
      differing += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) > 60 ? 1 : 0;
      ++sampled;
    }
  }
  return static_cast<double>(differing) / sampled;
}

// Frames after the boot count from the game's first frame; the screenshots' frames are absolute, so
// every ad stays open long enough (30 s, closed by the script) for any boot under a second.
constexpr const char* kScript = R"({"wait_scene": "GameScene"}
{"frame": 40, "click": "InterDemoButton"}
{"frame": 200, "click": "AdCloseButton"}
{"frame": 260, "click": "RvDemoButton"}
{"frame": 450, "click": "AdCloseButton"}
)";

TEST(WindowAdsTest, AnInterstitialAndARewardedVideoShowOverTheGameAndCloseWithTheirButton) {
  if (!HaveXvfb()) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  testing::TempDir data;
  std::ofstream(data / "ads.jsonl") << kScript;
  std::ofstream(data / "settings.json")
      << R"({"vsync": false, "ads_simulation": {"init_latency_s": 0, "load_latency_s": 0.3, "ad_duration_s": 30}})";
  const std::string inter = data / "inter.png";
  const std::string video = data / "video.png";
  const std::string game = data / "game.png";
  const auto run =
      testing::RunGame({"--dev-build", "--seed", "1", "--frames", "600", "--data-dir", data.Path().string(), "--input",
                        data / "ads.jsonl", "--screenshot", "120:" + inter, "--screenshot", "360:" + video,
                        "--screenshot", "560:" + game},
                       "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("AppLovinInter OnInterstitialHiddenEvent"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("AppLovinRv OnRVHiddenEvent"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("QelRvButton OnAdClosedEvent() _shouldGiveReward False"), std::string::npos)
      << "closed before its countdown: no reward";

  const std::optional<Image> interPicture = ReadPng(inter);
  const std::optional<Image> videoPicture = ReadPng(video);
  const std::optional<Image> gamePicture = ReadPng(game);
  ASSERT_TRUE(interPicture && videoPicture && gamePicture) << run.output;
  for (const Image* picture : {&*interPicture, &*videoPicture, &*gamePicture}) {
    EXPECT_GT(Colours(*picture).size(), 50u) << "a blank picture";
  }
  EXPECT_GT(ShareDiffering(*interPicture, *gamePicture), 0.3) << "the interstitial covers the game";
  EXPECT_GT(ShareDiffering(*videoPicture, *gamePicture), 0.3) << "the video covers the game";
  EXPECT_GT(ShareDiffering(*interPicture, *videoPicture), 0.1) << "two different adverts";
}

}  // namespace
}  // namespace jg
