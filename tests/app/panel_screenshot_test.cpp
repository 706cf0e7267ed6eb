// The round-end panels at amounts far past the first rounds and the shop's cards in each state, drawn
// from the real game scene and compared with reviewed pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/png_file.h"
#include "tools/screenshots/staged_screens.h"

namespace jg {
namespace {

const std::string kGoldenDir = std::string(JG_SOURCE_DIR) + "/tests/app/golden/";

// Pixels that differ from the reviewed picture by more than a little in any channel.
double DifferingShare(const Image& shot, const Image& golden) {
  int differing = 0;
  const std::size_t pixels = static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height);
  for (std::size_t at = 0; at < pixels * 4; at += 4) {
    bool differs = false;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      differs = differs || std::abs(shot.rgba[at + channel] - golden.rgba[at + channel]) > 24;
    }
    differing += differs ? 1 : 0;
  }
  return static_cast<double>(differing) / static_cast<double>(pixels);
}

class PanelScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PanelScreenshotTest, MatchesTheReviewedPicture) {
  const std::string name = GetParam();
  const std::optional<Image> picture = RenderStagedScreen(name, 540, 960);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 540);
  ASSERT_EQ(picture->height, 960);
  const std::string golden = kGoldenDir + name + ".png";
  // After a reviewed change of the look: JG_UPDATE_GOLDEN=1, then look at the new picture.
  if (std::getenv("JG_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(*picture, golden));
  }
  const std::optional<Image> reviewed = ReadPng(golden);
  ASSERT_TRUE(reviewed) << golden;
  ASSERT_EQ(reviewed->width, picture->width);
  ASSERT_EQ(reviewed->height, picture->height);
  EXPECT_LT(DifferingShare(*picture, *reviewed), 0.005) << name << " looks different from " << golden;
}

// The payout at "1.5B EVO" and the offline gift at "1.43B EVO", each on one line beside its coin; a
// card in reach, one beyond it, one just refused; the FREE card with the upgrade it gives; the shop with
// every label at its longest.
INSTANTIATE_TEST_SUITE_P(StagedMoments, PanelScreenshotTest,
                         ::testing::Values("payout_large", "offline_large", "cards_states", "free_card", "shop_rich"));

}  // namespace
}  // namespace jg
