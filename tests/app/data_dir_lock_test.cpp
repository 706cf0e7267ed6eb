/*
 * Checks that a data directory has one holder at a time, within a process, across a fork and
 * against the real game binary. A lock is taken by constructing the object and given up when it is
 * destroyed or its process dies; GetState tells whether the attempt succeeded.
 */
#include "app/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::RunHeadless;
using testing::TempDir;

TEST(DataDirLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes) {
  TempDir data;
  // Held by pointer so that the test can release it midway with reset.
  auto first = std::make_unique<DataDirLock>(data.Path());
  EXPECT_EQ(first->GetState(), DataDirLock::State::Held);
  EXPECT_EQ(DataDirLock(data.Path()).GetState(), DataDirLock::State::Busy);
  TempDir other;
  EXPECT_EQ(DataDirLock(other.Path()).GetState(), DataDirLock::State::Held) << "only the same directory is taken";
  first.reset();
  EXPECT_EQ(DataDirLock(data.Path()).GetState(), DataDirLock::State::Held);
}

TEST(DataDirLockTest, AKilledHolderLeavesTheDirectoryFree) {
  TempDir data;
  std::array<int, 2> ready{};
  ASSERT_EQ(pipe(ready.data()), 0);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    const DataDirLock lock(data.Path());
    // The result travels through the pipe because a test failure recorded in the child would never
    // reach the parent.
    const char held = lock.GetState() == DataDirLock::State::Held ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    // Keeps the lock held until the kill, so its destructor never runs.
    pause();
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried to take the lock, so the Busy check below cannot run too
  // early.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(DataDirLock(data.Path()).GetState(), DataDirLock::State::Busy);
  kill(pid, SIGKILL);
  // kill only sends the signal; waiting makes sure the process is gone before the directory is
  // tried again.
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(DataDirLock(data.Path()).GetState(), DataDirLock::State::Held);
}

TEST(DataDirLockTest, SecondGameOnTheSameDirectoryExitsWithCode2AndOneLine) {
  TempDir data;
  const DataDirLock running(data.Path());  // stands for the first game
  ASSERT_EQ(running.GetState(), DataDirLock::State::Held);
  const auto run = RunHeadless({"--frames", "5", "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_EQ(run.output, "jellyglide: another game is using the data directory " + data.Path().string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "prefs.sqlite3")) << "the second game touched nothing";
}

}  // namespace
}  // namespace jg
