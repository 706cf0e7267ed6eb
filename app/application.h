#pragma once
// Application: the game's process from command line to exit code.

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/game_settings.h"
#include "app/settings.h"
#include "platform/input/input_script.h"

namespace jg {

class Engine;
class FrameStats;
class PublishingServices;
class InputRecorder;
class InputSource;
class PrefStore;
class Renderer;
class SdlWindowRenderer;

class Application {
 public:
  // Runs the game and returns the process exit code: 0 after a normal quit, 2 when the command line,
  // the settings, the input script or the machine (no display) do not allow a start, 3 when the run
  // quit because no remote configuration could be loaded.
  static int Main(int argc, const char* const* argv);

 private:
  Application(CommandLineOptions options, Settings settings, std::optional<InputScript> script);
  ~Application();

  int Run();
  // Makes the window, or the offscreen picture a headless run needs for screenshots.
  bool CreateRenderer();
  void StartWorldClock();
  void StartPublishingServices();
  void AddEngineSystems();
  // The player's input (window, script or bot), behind the recorder when --record asks for one.
  std::unique_ptr<InputSource> MakeInputSource();
  std::unique_ptr<InputSource> MakePlayerInputSource();
  std::string RecordingHeader() const;
  // The player paused, resumed or quit: told to the recorder, then done.
  void Pause(bool paused);
  void Quit();
  void RequestScreenshots();
  void RunFrame(float seconds);
  void RunHeadless();
  void RunWindowed();
  void PumpWindowEventsWhenScripted();
  bool ShouldStop() const;
  void GiveRequestsTimeToLeave();
  // 3, with one line on standard error, when the publishing root quit for want of a configuration.
  int ExitCodeOfTheQuit() const;

  CommandLineOptions options_;
  Settings loadedSettings_;  // as read, for the start-up log and the recording's digest
  GameSettings settings_;
  std::optional<InputScript> script_;
  std::unique_ptr<PrefStore> prefs_;
  // Outlives the engine: its HTTP client closes its connections before the embedded backend stops.
  std::unique_ptr<PublishingServices> publishing_;
  std::unique_ptr<Renderer> renderer_;
  SdlWindowRenderer* window_ = nullptr;  // renderer_ when the game has a window
  std::unique_ptr<Engine> engine_;
  InputRecorder* recorder_ = nullptr;  // owned by the engine's input system, when recording
  std::unique_ptr<FrameStats> stats_;  // with --stats
};

}  // namespace jg
