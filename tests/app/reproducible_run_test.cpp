// A headless run is a function of its inputs: the same autoplay run on an idle machine and on one
// whose every core is kept busy writes the same log, line for line.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::ComparableLines;
using testing::GameRun;
using testing::RunHeadless;
using testing::TempDir;

// Spins a thread on every core for as long as it lives.
class BusyMachine {
 public:
  BusyMachine() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      spinners_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~BusyMachine() {
    stop_ = true;
    for (std::thread& spinner : spinners_) {
      spinner.join();
    }
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

GameRun PlayThreeRounds(const TempDir& dir) {
  return RunHeadless(
      {"--autoplay", "--rounds", "3", "--seed", "11", "--data-dir", dir.Path().string(), "--frames", "20000"});
}

TEST(ReproducibleRunTest, TheSameInputsGiveTheSameLogOnAnIdleAndOnABusyMachine) {
  const TempDir quietDir;
  const GameRun quiet = PlayThreeRounds(quietDir);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output.substr(0, 2000);
  ASSERT_NE(quiet.output.find("Autoplay: 3 rounds played, quitting"), std::string::npos) << "the run played through";

  const TempDir busyDir;
  GameRun busy;
  {
    const BusyMachine load;
    busy = PlayThreeRounds(busyDir);
  }
  ASSERT_EQ(busy.exitCode, 0) << busy.output.substr(0, 2000);

  const std::vector<std::string> expected = ComparableLines(quiet.output, quietDir.Path().string());
  const std::vector<std::string> found = ComparableLines(busy.output, busyDir.Path().string());
  for (std::size_t i = 0; i < std::min(expected.size(), found.size()); ++i) {
    ASSERT_EQ(found[i], expected[i]) << "line " << i + 1 << " of the busy run's log";
  }
  EXPECT_EQ(found.size(), expected.size());
}

}  // namespace
}  // namespace jg
