// The real binary, headless, against the publishing backend it embeds: the offline gift after a
// seeded absence, and the bot playing fifty whole rounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/pref_store.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::GameRun;
using testing::RunHeadless;
using testing::TempDir;

int CountLines(const std::string& output, const std::string& text) {
  int count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

struct BalanceChange {
  double from;
  double to;
};

std::vector<BalanceChange> BalanceChanges(const std::string& output) {
  static const std::regex line(R"(Changing players balance from (\S+) to (\S+))");
  std::vector<BalanceChange> changes;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
    changes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return changes;
}

// The runs' world clock, which the embedded backend answers with.
const std::int64_t kStart = std::stoll(testing::kStartTime);

// Three hours before the world clock's start, on a step the stored float can hold exactly.
std::int64_t ThreeHoursAgo() {
  const std::int64_t back = kStart - 10800;
  return back - back % 128;
}

TEST(AutoplayEndToEndTest, AnAbsenceOfThreeHoursIsPaidOnTheNextStart) {
  const TempDir dir;
  {
    const auto store = PrefStore::Open(dir.Path());
    store->SetFloat("LAST_PLAYED_EPOCH", static_cast<float>(ThreeHoursAgo()));
  }
  const GameRun run = RunHeadless(
      {"--autoplay", "--rounds", "1", "--seed", "3", "--data-dir", dir.Path().string(), "--frames", "20000"});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
  static const std::regex gift(R"(minsPassed (\d+) player\.PlayerStatsObj\.Offline/100\) (\d+))");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(run.output, found, gift));
  const int minutes = std::stoi(found[1]);
  EXPECT_EQ(minutes, (kStart - ThreeHoursAgo()) / 60) << "measured at the start of the world clock";
  const int reward = std::stoi(found[2]);
  EXPECT_EQ(reward, 4 * minutes);
  EXPECT_EQ(CountLines(run.output, "OfflineRewardReceived reward = " + std::to_string(reward)), 1);
  // Claimed plainly or through the video, the first balance change pays the gift.
  const std::vector<BalanceChange> changes = BalanceChanges(run.output);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front().from, 80.0);
  EXPECT_TRUE(changes.front().to == 80.0 + reward || changes.front().to == 80.0 + 2 * reward) << changes.front().to;
  EXPECT_LT(run.output.find("Changing players balance from 80 to"), run.output.find("Autoplay: tap to start round 1"))
      << "the gift is settled before the first round";
}

// The gift's video loads a moment after the panel opens; the bot waits for it instead of claiming
// before it could have chosen the video.
TEST(AutoplayEndToEndTest, TheOfflineGiftsVideoIsTakenOnceItHasLoaded) {
  int taken = 0;
  for (const char* seed : {"1", "2", "3", "4"}) {
    const TempDir dir;
    {
      const auto store = PrefStore::Open(dir.Path());
      store->SetFloat("LAST_PLAYED_EPOCH", static_cast<float>(ThreeHoursAgo()));
    }
    const GameRun run = RunHeadless(
        {"--autoplay", "--rounds", "1", "--seed", seed, "--data-dir", dir.Path().string(), "--frames", "20000"});
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(CountLines(run.output, "Autoplay: take the offline video") +
                  CountLines(run.output, "Autoplay: decline the offline video"),
              1)
        << "seed " << seed;
    taken += CountLines(run.output, "OfflineGainsPanel OnRvShown shouldGiveReward = True");
  }
  EXPECT_GT(taken, 0) << "with half a chance each, four seeds take the video at least once";
}

TEST(AutoplayEndToEndTest, FiftyRoundsPlayThroughWithEveryKindOfOffer) {
  const TempDir dir;
  // Frames of 1/20 s: the same game time in a third of the frames.
  const GameRun run = RunHeadless({"--autoplay", "--rounds", "50", "--seed", "7", "--dt", "0.05", "--data-dir",
                                   dir.Path().string(), "--frames", "200000"});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
  EXPECT_EQ(CountLines(run.output, "Autoplay: 50 rounds played, quitting"), 1) << "stalled before the end";
  EXPECT_EQ(CountLines(run.output, "Autoplay: tap to start round "), 50);
  EXPECT_EQ(CountLines(run.output, " finished with a balance of "), 50);
  EXPECT_EQ(CountLines(run.output, "Autoplay: nothing has moved on"), 0);
  EXPECT_EQ(CountLines(run.output, " exception "), 0);

  EXPECT_GT(CountLines(run.output, "Autoplay: buy "), 0) << "purchases";
  EXPECT_GT(CountLines(run.output, "AppLovinInter OnAdDisplayedEvent"), 0) << "interstitials";
  EXPECT_GT(CountLines(run.output, "EndRoundPanel OnRvShown shouldGiveReward = True"), 0) << "payout videos";
  EXPECT_GT(CountLines(run.output, "RevivePanel OnRvShown True"), 0) << "revives";
  EXPECT_EQ(CountLines(run.output, "Player hit by enemy"),
            CountLines(run.output, "RevivePanel OnRvShown ") + CountLines(run.output, "Autoplay: decline the revive"))
      << "every enemy hit was answered";

  // The balance moves in one unbroken chain, never below zero, and the store holds where it ended.
  const std::vector<BalanceChange> changes = BalanceChanges(run.output);
  ASSERT_FALSE(changes.empty());
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].from, changes[i - 1].to) << "change " << i;
    EXPECT_GE(changes[i].to, 0.0) << "change " << i;
  }
  const auto store = PrefStore::Open(dir.Path());
  const float stored = store->GetFloat("PLAYER_BALANCE", -1.0f);
  EXPECT_NEAR(stored, changes.back().to, std::abs(changes.back().to) * 1e-6);
}

}  // namespace
}  // namespace jg
