// The real binary plays a round headless from a script: tap, tutorial, glide with steering, the
// return, the declined payout, and the next tap.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <cmath>

#include "platform/core/number_text.h"
#include "platform/core/pref_store.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

// Positions the tap hits in the open sky of a 1080 x 1920 picture.
constexpr const char* kScript =
    R"(# tap to start, tap through the tutorial, steer, decline the payout, and tap again once the round is over
{"wait_scene": "GameScene"}
{"frame": 30, "mouse": "down", "x": 540, "y": 1100}
{"frame": 31, "mouse": "up", "x": 540, "y": 1100}
{"frame": 220, "touch": "began", "x": 540, "y": 1100}
{"frame": 221, "touch": "ended", "x": 540, "y": 1100}
{"frame": 300, "mouse": "down", "x": 540, "y": 1100}
{"frame": 310, "mouse": "move", "x": 760, "y": 1100}
{"frame": 320, "mouse": "up", "x": 760, "y": 1100}
{"frame": 1250, "click": "EndOfRoundNoThanksButton"}
{"frame": 1600, "mouse": "down", "x": 540, "y": 1100}
{"frame": 1601, "mouse": "up", "x": 540, "y": 1100}
)";

// Gives an offset from the start of the output even when the search begins at a later point, or
// npos when the text is not found.
std::size_t PositionOf(const std::string& output, const std::string& text, std::size_t from = 0) {
  return output.find(text, from);
}

TEST(HeadlessRoundTest, ScriptedRoundPlaysFromTapToTheNextTap) {
  testing::TempDir data;
  // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
  // and closed before the game opens it.
  std::ofstream(data / "round.jsonl") << kScript;
  const auto run = testing::RunHeadless(
      {"--frames", "2400", "--seed", "3", "--data-dir", data.Path().string(), "--input", data / "round.jsonl"});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);

  // The launch lines stand here twice, once for each round. The tutorial flag tells the rounds
  // apart: -1 in the first, 1 once the tutorial has been seen.
  const std::vector<std::string> inOrder = {
      "info GameLoader OnSdkInitialed",
      "info StartGame",
      "info HandleShowTutorialFlow isFirstRun = -1",
      "info CanonPlayer StartGlide ",
      "info EndOfRoundStorageFull",
      "info ShowCollected",
      "info EndOfRoundPanel NoThanksPressed Should show inter: ",
      "info StartGame",
      "info HandleShowTutorialFlow isFirstRun = 1",
      "info CanonPlayer StartGlide ",
  };
  // Moves past each match, so a repeated line needs a second occurrence of its own: "info
  // StartGame" found at 500 is 14 characters long, and the next search begins at 514.
  std::size_t cursor = 0;
  for (const std::string& line : inOrder) {
    const std::size_t found = PositionOf(run.output, line, cursor);
    // Has to stop the test: npos plus the line's length wraps round to a small number, and the
    // next search would start near the top again.
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line;
    cursor = found + line.size();
  }
  const auto prefs = PrefStore::Open(data.Path());
  EXPECT_EQ(prefs->GetInt("SHOW_ONBOARDING", -1), 1);
}

TEST(HeadlessRoundTest, ABrokenScriptStopsTheStart) {
  testing::TempDir data;
  std::ofstream(data / "bad.jsonl") << "{\"frame\": 3, \"mouse\": \"down\", \"x\": 1, \"y\": 2}\n{\"mouse\": \"up\"}\n";
  const auto run = testing::RunHeadless({"--data-dir", data.Path().string(), "--input", data / "bad.jsonl"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("bad.jsonl:2"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace jg

namespace jg {
namespace {

TEST(HeadlessShopTest, ScriptedClickBuysHeightAndTheNextRiseStopsAtTheNewMarker) {
  testing::TempDir data;
  // Exactly the price of the first height upgrade, so the purchase should leave a balance of 0.
  PrefStore::Open(data.Path())->SetFloat("PLAYER_BALANCE", 100.0f);
  std::ofstream(data / "shop.jsonl") << R"({"wait_scene": "GameScene"}
{"frame": 20, "click": "UpgradeHeightButton"}
{"frame": 40, "mouse": "down", "x": 540, "y": 1100}
{"frame": 41, "mouse": "up", "x": 540, "y": 1100}
)";
  const auto run =
      testing::RunHeadless({"--frames", "360", "--data-dir", data.Path().string(), "--input", data / "shop.jsonl"});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
  const auto prefs = PrefStore::Open(data.Path());
  // The fallback of -1 differs from the expected 0, so a missing key cannot pass for a spent
  // balance.
  EXPECT_EQ(prefs->GetFloat("PLAYER_BALANCE", -1.0f), 0.0f);
  EXPECT_EQ(prefs->GetFloat("HEIGHTSPEC_VALUE", -1.0f), 30.0f);
  EXPECT_EQ(prefs->GetFloat("HEIGHTCOST", -1.0f), 117.0f);
  // The marker moved to 300 at the purchase: the climb is timed from the resting jelly to it.
  const float restingY = -1.1f;
  // (300 + 1.1) / 10 is 30.11, its log10 is about 1.479, and divided by 1.5 that gives about 0.986
  // seconds. The sum stays in float because the result is compared as text, where a double could
  // differ in the last digits.
  const float climb = std::log10((300.0f - restingY) / 10.0f) / 1.5f;
  EXPECT_NE(run.output.find("info lerpDuration set: " + ToText(climb)), std::string::npos)
      << run.output.substr(0, 3000);
  EXPECT_NE(run.output.find("info HandleShowTutorialFlow isFirstRun = -1"), std::string::npos)
      << "the rise reached its marker";
}

// A height upgrade "bought" mid-glide from a script: the shop has slid off screen, so no player could
// press it and the script must not either.
TEST(HeadlessRoundTest, AScriptedClickOnTheShopMidGlideIsSkippedWithAWarning) {
  testing::TempDir data;
  {
    // The inner scope lets go of the store before the game opens the same file.
    const auto prefs = PrefStore::Open(data.Path());
    // Far more than the 100 the first height upgrade costs, so a click that buys nothing cannot be
    // put down to a lack of money.
    prefs->SetFloat("PLAYER_BALANCE", 1000.0f);
    prefs->SetInt("SHOW_ONBOARDING", 1);  // no tutorial: straight into the glide
  }
  std::ofstream(data / "midglide.jsonl") << R"({"wait_scene": "GameScene"}
{"frame": 30, "mouse": "down", "x": 540, "y": 1100}
{"frame": 31, "mouse": "up", "x": 540, "y": 1100}
{"frame": 200, "click": "UpgradeHeightButton"}
{"frame": 210, "quit": true}
)";
  const auto run = testing::RunHeadless(
      {"--frames", "2000", "--seed", "3", "--data-dir", data.Path().string(), "--input", data / "midglide.jsonl"});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find(" warning Scripted click: 'UpgradeHeightButton' is off screen; the click is skipped"),
            std::string::npos)
      << run.output.substr(0, 4000);
  // The warning alone would not prove that the purchase was held back, so the saved balance is
  // read as well.
  EXPECT_EQ(PrefStore::Open(data.Path())->GetFloat("PLAYER_BALANCE"), 1000.0f) << "nothing was bought";
}

}  // namespace
}  // namespace jg
