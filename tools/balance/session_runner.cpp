/*
 * Plays a plan's seeds as child processes and hands back their parsed logs. RunSessions keeps up
 * to `jobs` games running, waits for whichever ends first, and reads that game's log through
 * ReadSession before it starts the next. StartGame and ReadSession share no state but the path
 * SessionLogPath builds, so a log is read only after its game has exited. The map from process id
 * to seed index puts results back in plan order.
 */
#include "tools/balance/session_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

extern char** environ;

namespace jg::balance {
namespace {

// A session that stalls still ends: a round rarely takes a minute of game time.
constexpr std::int64_t kFramesPerRoundCap = 60 * 60 * 2;

std::vector<std::string> GameArguments(const RunPlan& plan, std::uint64_t seed, const std::filesystem::path& dataDir) {
  // The frame limit allows one round more than asked for: 10 rounds give (10 + 1) * 7200 = 79200
  // frames.
  std::vector<std::string> arguments = {plan.game.string(),
                                        "--headless",
                                        "--autoplay",
                                        "--rounds",
                                        std::to_string(plan.rounds),
                                        "--seed",
                                        std::to_string(seed),
                                        "--start-time",
                                        std::to_string(plan.startTime),
                                        "--data-dir",
                                        dataDir.string(),
                                        "--frames",
                                        std::to_string((plan.rounds + 1) * kFramesPerRoundCap)};
  if (plan.settings) {
    arguments.insert(arguments.end(), {"--settings", plan.settings->string()});
  }
  return arguments;
}

// Starts one game with its output (both streams) in its log file.
pid_t StartGame(const RunPlan& plan, std::uint64_t seed) {
  const std::filesystem::path sessionDir = SessionLogPath(plan.folder, seed).parent_path();
  // Whatever an earlier run left for this seed goes first, so neither old save data nor an old log
  // can reach the new session.
  std::filesystem::remove_all(sessionDir);
  std::filesystem::create_directories(sessionDir / "data");
  const std::string logPath = SessionLogPath(plan.folder, seed).string();
  const std::vector<std::string> arguments = GameArguments(plan, seed, sessionDir / "data");
  std::vector<char*> argv;
  // The pointers refer to the strings in `arguments`, which must stay alive and unchanged until
  // posix_spawn has returned.
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is opened first and then duplicated onto standard error, so both share one
  // file offset and neither overwrites the other's lines.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, plan.game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno, hence strerror(error).
  if (error != 0) {
    throw std::runtime_error("cannot start " + plan.game.string() + ": " + std::strerror(error));
  }
  return pid;
}

Session ReadSession(const RunPlan& plan, std::uint64_t seed, bool finished) {
  std::ifstream log(SessionLogPath(plan.folder, seed));
  // Autoplay runs headless at the game's default frame time.
  return Session{seed, ParseSessionLog(log, 1.0 / 60.0), finished};
}

}  // namespace

std::filesystem::path SessionLogPath(const std::filesystem::path& folder, std::uint64_t seed) {
  return folder / ("seed-" + std::to_string(seed)) / "session.log";
}

std::vector<Session> RunSessions(const RunPlan& plan, const Progress& progress) {
  std::vector<Session> sessions(plan.seeds.size());
  std::map<pid_t, std::size_t> running;  // child -> index of its seed
  std::size_t next = 0;
  std::size_t ended = 0;
  while (ended < plan.seeds.size()) {
    // At least one game is started even when `jobs` is 0 or less; otherwise waitpid would find no
    // child and the run would end in an exception.
    while (next < plan.seeds.size() && static_cast<int>(running.size()) < std::max(1, plan.jobs)) {
      running[StartGame(plan, plan.seeds[next])] = next;
      ++next;
    }
    int status = 0;
    const pid_t child = ::waitpid(-1, &status, 0);
    if (child < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error(std::string("waiting for the games failed: ") + std::strerror(errno));
    }
    const auto found = running.find(child);
    if (found == running.end()) {
      continue;  // not one of ours
    }
    const std::size_t index = found->second;
    running.erase(found);
    // A game killed by a signal counts as unfinished, just like one with a nonzero exit code, but
    // its log is still read for the rounds it got through.
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    sessions[index] = ReadSession(plan, plan.seeds[index], finished);
    ++ended;
    if (progress) {
      progress(ended, plan.seeds.size());
    }
  }
  return sessions;
}

}  // namespace jg::balance
