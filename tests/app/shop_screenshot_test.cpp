// The shop as the player sees it with numbers far past the first rounds: the real game, headless, its
// picture compared with a reviewed one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/pref_store.h"
#include "platform/render/png_file.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::RunHeadless;
using testing::TempDir;

const std::string kGolden = std::string(JG_SOURCE_DIR) + "/tests/app/golden/shop_huge_numbers.png";

// Rows of the picture (from the top) that hold the balance panel and the shop; the sky between them
// has nothing of the shop in it.
struct Band {
  int top;
  int bottom;
};
constexpr Band kBands[] = {{40, 220}, {1480, 1880}};

void SeedHugeNumbers(const std::filesystem::path& dataDir) {
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  store->SetFloat("PLAYER_BALANCE", 1.23e15f);       // "1.23x10¹⁵"
  store->SetFloat("HEIGHTSPEC_VALUE", 123456.0f);    // "123.46Km"
  store->SetFloat("HEIGHTCOST", 1e27f);              // "1000x10²⁴ EVO", out of reach: dimmed
  store->SetFloat("STORAGESPEC_VALUE", 999999.0f);   // "1000K"
  store->SetFloat("STORAGECOST", 123456.0f);         // "123.46K EVO"
  store->SetFloat("OFFLINESPEC_VALUE", 1234567.0f);  // "1.23M Evo/min"
  store->SetFloat("OFFLINECOST", 1.23e15f);          // "1.23x10¹⁵ EVO", exactly affordable
}

// Pixels of the bands that differ from the reviewed picture by more than a little in any channel.
double DifferingShare(const Image& shot, const Image& golden) {
  int differing = 0;
  int compared = 0;
  for (const Band& band : kBands) {
    for (int y = band.top; y < band.bottom; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + x) * 4;
        bool differs = false;
        for (std::size_t channel = 0; channel < 3; ++channel) {
          differs = differs || std::abs(shot.rgba[at + channel] - golden.rgba[at + channel]) > 24;
        }
        differing += differs ? 1 : 0;
        ++compared;
      }
    }
  }
  return static_cast<double>(differing) / compared;
}

TEST(ShopScreenshotTest, HugeBalanceAndStatsMatchTheReviewedPicture) {
  TempDir data;
  SeedHugeNumbers(data.Path());
  const std::string shot = data / "shop.png";
  // Screenshot frames count from the start of the run: well past the boot scene and the banner's load.
  const auto run = RunHeadless(
      {"--frames", "300", "--seed", "3", "--data-dir", data.Path().string(), "--screenshot", "290:" + shot});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::optional<Image> picture = ReadPng(shot);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 1080);
  ASSERT_EQ(picture->height, 1920);
  // After a reviewed change of the shop's look: JG_UPDATE_GOLDEN=1, then look at the new picture.
  if (std::getenv("JG_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(shot, kGolden, std::filesystem::copy_options::overwrite_existing);
  }
  const std::optional<Image> golden = ReadPng(kGolden);
  ASSERT_TRUE(golden) << kGolden;
  ASSERT_EQ(golden->width, picture->width);
  ASSERT_EQ(golden->height, picture->height);
  EXPECT_LT(DifferingShare(*picture, *golden), 0.005) << "the shop looks different from " << kGolden;
}

}  // namespace
}  // namespace jg
