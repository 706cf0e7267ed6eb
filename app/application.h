#pragma once
// Application: the game's process from command line to exit code.

#include <memory>

#include "app/command_line.h"
#include "app/settings.h"

namespace jg {

class Engine;
class PrefStore;

class Application {
 public:
  // Runs the game and returns the process exit code: 0 after a normal quit, 2 when the command line,
  // the settings or the machine (no display) do not allow a start.
  static int Main(int argc, const char* const* argv);

 private:
  Application(CommandLineOptions options, Settings settings);
  ~Application();
  int Run();
  void RunHeadless();
  void RegisterScenes();
  bool FrameLimitReached() const;

  CommandLineOptions options_;
  Settings settings_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace jg
