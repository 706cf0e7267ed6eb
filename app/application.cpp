#include "app/application.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/autoplay/autoplay_input_source.h"
#include "app/data_dir_lock.h"
#include "app/frame_stats.h"
#include "app/game_systems.h"
#include "app/publishing_services.h"
#include "app/scenes/scene_catalog.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/url_encoding.h"
#include "publishing/core/qel_config_manager.h"
#include "publishing/core/qel_manager.h"
#include "platform/core/application_context.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/printable_text.h"
#include "platform/core/screen.h"
#include "platform/core/world_clock.h"
#include "platform/attribution_sdk/attribution_sdk.h"
#include "platform/device/device_info.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input_source.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window_renderer.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace jg {
namespace {

constexpr const char* kNoDisplayMessage =
    "no display is available to open the game window; run it headless with --headless";
constexpr float kFrameSecondsWithoutVsync = 1.0f / 60.0f;
constexpr double kQuitGraceSeconds = 0.5;
constexpr const char* kProductName = "jellyglide";
constexpr const char* kApplicationIdentifier = "org.jellyglide.game";

volatile std::sig_atomic_t interruptRequested = 0;

void OnInterrupt(int) { interruptRequested = 1; }

// Ctrl+C and a service stop quit through the normal path, so the quit hooks still run.
void InstallInterruptHandlers() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
}

// Exit lines quote what came from outside (paths, addresses, a server's words); each stays one
// readable line however long or strange those are.
constexpr std::size_t kMaxExitLineLength = 300;
constexpr std::size_t kMaxQuotedValueLength = 120;

void PrintExitLine(std::string_view message) {
  std::fprintf(stderr, "jellyglide: %s\n", PrintableText(message, kMaxExitLineLength).c_str());
}

int Fail(const std::string& message) {
  PrintExitLine(message);
  return kUsageExitCode;
}

bool DisplayLooksAvailable() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

std::uint64_t SeedFrom(const CommandLineOptions& options) {
  if (options.seed) {
    return *options.seed;
  }
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void LogSettings(const Settings& settings) {
  const std::string source = settings.SourceFile().empty() ? "built-in defaults" : settings.SourceFile().string();
  Log::Info("Settings from " + source);
  std::istringstream lines(settings.Describe());
  for (std::string line; std::getline(lines, line);) {
    Log::Info("  " + line);
  }
}

// Without --screen the window is as large as the display allows; with it, that size when it fits.
// Either way the picture keeps the --screen aspect (9:16 by default).
SdlWindowOptions WindowOptionsFor(const CommandLineOptions& options, bool vsync) {
  SdlWindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.fillDisplay = !options.screenGiven;
  window.vsync = vsync;
  return window;
}

// FNV-1a over the settings as the log lists them (secrets masked), so a recording names its tuning
// without holding any secret.
std::string SettingsDigest(const Settings& settings) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : settings.Describe()) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

int Application::Main(int argc, const char* const* argv) {
  // Everything the game shares through its static facades lives, and ends, with this run.
  const ApplicationContext context;
  const Result<CommandLineOptions, CommandLineExit> parsed = ParseCommandLine(argc, argv, Environment::FromProcess());
  if (!parsed.Ok()) {
    const CommandLineExit& exit = parsed.Error();
    if (exit.exitCode == 0) {
      std::fprintf(stdout, "%s\n", exit.message.c_str());  // help and version, whole
    } else {
      std::fprintf(stderr, "%s\n", PrintableText(exit.message, kMaxExitLineLength).c_str());
    }
    return exit.exitCode;
  }
  const CommandLineOptions& options = *parsed;
  if (options.logFile && !Log::OpenFile(options.logFile->string())) {
    return Fail("cannot write the log file " + options.logFile->string());
  }
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error) {
    return Fail("cannot create the data directory " + options.dataDir.string() + ": " + error.message());
  }
  // Held until the game has quit; taken before anything in the directory is read.
  const DataDirLock lock(options.dataDir);
  if (lock.GetState() == DataDirLock::State::Busy) {
    if (!lock.BusyStore().empty()) {
      return Fail("another game is using the save " + lock.BusyStore().string() + " through another folder");
    }
    return Fail("another game is using the data directory " + options.dataDir.string());
  }
  Result<Settings> settings = LoadSettings(GameSettingsSchema(), options.settingsFile, options.dataDir);
  if (!settings.Ok()) {
    return Fail(settings.Error());
  }
  std::optional<InputScript> script;
  if (options.inputFile) {
    Result<InputScript> load = ScriptedInputSource::Load(options.inputFile->string());
    if (!load.Ok()) {
      return Fail(load.Error());
    }
    script = *std::move(load);
  }
  if (options.recordFile && !std::ofstream(*options.recordFile, std::ios::app)) {
    return Fail("cannot write the recording " + options.recordFile->string());
  }
  Application application(options, *std::move(settings), std::move(script));
  return application.Run();
}

Application::Application(CommandLineOptions options, Settings settings, std::optional<InputScript> script)
    : options_(std::move(options)),
      loadedSettings_(std::move(settings)),
      settings_(ReadGameSettings(loadedSettings_)),
      script_(std::move(script)) {}

Application::~Application() {
  stats_.reset();
  // The engine's components may still hold textures of the renderer and keys of the store.
  engine_.reset();
  publishing_.reset();
  renderer_.reset();
  PlayerPrefs::Install(nullptr);
}

int Application::Run() {
  Log::Info("jellyglide " JG_VERSION " starting; data in " + options_.dataDir.string());
  LogSettings(loadedSettings_);
  if (!options_.headless && !DisplayLooksAvailable()) {
    return Fail(kNoDisplayMessage);
  }
  if (!CreateRenderer()) {
    return Fail(options_.headless ? "cannot make the offscreen picture for screenshots" : kNoDisplayMessage);
  }
  StartWorldClock();
  prefs_ = PrefStore::Open(options_.dataDir);
  PlayerPrefs::Install(prefs_.get());
  Analytics::SetOutputFile(options_.dataDir / "analytics.jsonl");
  StartPublishingServices();

  engine_ = std::make_unique<Engine>(
      EngineConfig{.seed = SeedFrom(options_), .headless = options_.headless, .developmentBuild = options_.devBuild});
  AddEngineSystems();
  if (options_.statsFile) {
    stats_ = FrameStats::Open(*options_.statsFile, *engine_);
    if (!stats_) {
      return Fail("cannot write the stats file " + options_.statsFile->string());
    }
  }
  RegisterGameScenes(*engine_, BootSceneSettings{settings_.mediationSdkKey, true});
  engine_->LoadScene(kFirstSceneName);
  InstallInterruptHandlers();
  if (window_ != nullptr) {
    RunWindowed();
  } else {
    RunHeadless();
  }
  engine_->RunQuitHooks();
  GiveRequestsTimeToLeave();
  Log::Info("Quit after frame " + std::to_string(engine_->FrameCount()));
  return ExitCodeOfTheQuit();
}

// A headless run's calendar is a function of its inputs: it starts at --start-time (or wherever the
// real clock stood) and moves on with the frames alone.
void Application::StartWorldClock() {
  if (!options_.headless) {
    WorldClock::UseRealClock();
    return;
  }
  if (options_.startTime) {
    WorldClock::StartAtEpochSeconds(*options_.startTime);
  } else {
    WorldClock::StartAt(std::chrono::system_clock::now());
  }
}

// The quit's own events ("SESSION_END") are only started; a moment lets them reach the server
// without holding a closing game up. A headless run lets them all finish, as its frames did.
void Application::GiveRequestsTimeToLeave() {
  HttpClient* http = engine_->GetSystem<HttpClient>();
  if (http == nullptr) {
    return;
  }
  if (http->Lockstep()) {
    http->FinishInFlight();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(kQuitGraceSeconds);
  http->Pump();
  while (http->InFlight() > 0 && Clock::now() < deadline) {
    http->WaitForActivity(std::chrono::duration<double>(deadline - Clock::now()).count());
    http->Pump();
  }
}

int Application::ExitCodeOfTheQuit() const {
  const SceneObject* object = engine_->Find(QelManager::kObjectName);
  const QelManager* root = object != nullptr ? object->GetComponent<QelManager>() : nullptr;
  if (root == nullptr || !root->QuitForMissingConfiguration()) {
    return 0;
  }
  const QelConfigManager* config = root->QelConfManager.Get();
  const std::string url = config != nullptr ? WithoutCredentials(config->JsonConfUrl) : std::string();
  const std::string reason = config != nullptr && !config->LoadError().empty() ? config->LoadError() : "no answer";
  if (url.empty()) {
    PrintExitLine("no configuration could be loaded: no address to load it from (see the log for why)");
  } else {
    // The address is cut on its own so that the reason after it still shows.
    PrintExitLine("no configuration could be loaded from " + PrintableText(url, kMaxQuotedValueLength) + ": " + reason);
  }
  return kNoConfigurationExitCode;
}

void Application::StartPublishingServices() {
  Device::Install(DeviceInfo::FromSystem(kProductName, JG_VERSION, kApplicationIdentifier));
  AttributionSdk::SetOutputFile(options_.dataDir / "attribution.jsonl");
  try {
    publishing_ = std::make_unique<PublishingServices>(settings_.publishing, options_.dataDir);
  } catch (const std::exception& error) {
    // Play goes on; without addresses the configuration cannot load, and the boot says so.
    Log::Error(std::string("The local publishing backend cannot start: ") + error.what());
  }
}

bool Application::CreateRenderer() {
  try {
    if (!options_.headless) {
      auto window = std::make_unique<SdlWindowRenderer>(WindowOptionsFor(options_, settings_.vsync));
      window_ = window.get();
      renderer_ = std::move(window);
    } else if (!options_.screenshots.empty()) {
      renderer_ = std::make_unique<OffscreenRenderer>(options_.screenWidth, options_.screenHeight);
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("No picture: ") + error.what());
    return false;
  }
  if (renderer_) {
    Screen::SetSize(renderer_->Width(), renderer_->Height());
  } else {
    Screen::SetSize(options_.screenWidth, options_.screenHeight);
  }
  return true;
}

void Application::AddEngineSystems() {
  GameSystemsSetup setup;
  setup.input = MakeInputSource();
  setup.renderer = renderer_.get();
  setup.silentAudio = options_.headless;
  setup.drawOnlyScreenshots = options_.headless;
  setup.masterVolume = static_cast<float>(settings_.masterVolume);
  setup.remoteSettings = settings_.remoteSettings;
  setup.adsSimulation = settings_.adsSimulation;
  setup.http = HttpOptionsFrom(settings_, JG_VERSION);
  setup.httpLockstep = options_.headless;
  setup.advertisingId = settings_.advertisingId;
  AddGameSystems(*engine_, std::move(setup));
  RequestScreenshots();
}

std::unique_ptr<InputSource> Application::MakeInputSource() {
  if (!options_.recordFile) {
    return MakePlayerInputSource();
  }
  Engine& engine = *engine_;
  auto recorder =
      std::make_unique<InputRecorder>(MakePlayerInputSource(), options_.recordFile->string(), RecordingHeader());
  recorder->SetSceneProbe([&engine] { return engine.ActiveScene().Name(); });
  recorder_ = recorder.get();
  return recorder;
}

// The run's inputs besides the script itself: what a replay needs to match the recorded run.
std::string Application::RecordingHeader() const {
  nlohmann::ordered_json inputs = nlohmann::ordered_json::object();
  inputs["seed"] = engine_->Config().seed;
  // Where the world clock started: --start-time headless, the real time in a window. A replay
  // given it as --start-time dates its events and measures the offline time as the recording did.
  inputs["start_time"] = WorldClock::NowEpochSeconds();
  inputs["screen"] = std::to_string(options_.screenWidth) + "x" + std::to_string(options_.screenHeight);
  inputs["headless"] = options_.headless;
  inputs["dt"] = options_.dt;
  inputs["settings_digest"] = SettingsDigest(loadedSettings_);
  return std::string("jellyglide ") + JG_VERSION + " input recording: " + inputs.dump();
}

void Application::Pause(bool paused) {
  if (recorder_ != nullptr) {
    recorder_->RecordPause(paused);
  }
  engine_->SetApplicationPaused(paused);
}

void Application::Quit() {
  if (recorder_ != nullptr) {
    recorder_->RecordQuit();
  }
  engine_->Quit();
}

std::unique_ptr<InputSource> Application::MakePlayerInputSource() {
  Engine& engine = *engine_;
  if (options_.autoplay) {
    return std::make_unique<AutoplayInputSource>(engine, engine.Config().seed, options_.rounds);
  }
  if (script_) {
    auto scripted = std::make_unique<ScriptedInputSource>(std::move(*script_), [&engine](const std::string& name) {
      ScriptedInputSource::ClickTarget target;
      const Result<Button*> clickable = engine.GetSystem<UISystem>()->FindClickableButton(name);
      if (clickable.Ok()) {
        target.centre = (*clickable)->ScreenCenter();
      } else {
        target.refusal = clickable.Error();
      }
      return target;
    });
    scripted->SetPauseHandler([this](bool paused) { Pause(paused); });
    scripted->SetQuitHandler([this] { Quit(); });
    scripted->SetSceneProbe([&engine] { return engine.ActiveScene().Name(); });
    return scripted;
  }
  if (window_ == nullptr) {
    return nullptr;
  }
  auto live = std::make_unique<SdlInputSource>(window_->Window(), options_.screenWidth, options_.screenHeight);
  live->SetQuitHandler([this] { Quit(); });
  live->SetPauseHandler([this](bool paused) { Pause(paused); });
  // The handler hears the letterboxed picture's size, which is what the game lays itself out in.
  live->SetResizeHandler([](int width, int height) { Screen::SetSize(width, height); });
  return live;
}

void Application::RequestScreenshots() {
  RenderSystem& render = *engine_->GetSystem<RenderSystem>();
  for (const ScreenshotRequest& request : options_.screenshots) {
    render.RequestScreenshot(request.frame, request.path.string());
  }
}

bool Application::ShouldStop() const {
  return engine_->QuitRequested() || interruptRequested != 0 ||
         (options_.frames && engine_->FrameCount() >= *options_.frames);
}

void Application::RunFrame(float seconds) {
  if (stats_) {
    stats_->BeforeFrame();
  }
  engine_->RunFrame(seconds);
  if (stats_) {
    stats_->AfterFrame();
  }
}

void Application::RunHeadless() {
  const auto frameTime = static_cast<float>(options_.dt);
  HttpClient* http = engine_->GetSystem<HttpClient>();
  while (!ShouldStop()) {
    // The last frame's requests finish before the clock moves on, so the embedded backend answers
    // them with the time of the frame that asked, however long the answer really takes.
    if (http != nullptr) {
      http->FinishInFlight();
    }
    WorldClock::Advance(options_.dt);
    RunFrame(frameTime);
  }
}

void Application::RunWindowed() {
  using Clock = std::chrono::steady_clock;
  const bool vsync = settings_.vsync;
  auto last = Clock::now();
  while (!ShouldStop()) {
    PumpWindowEventsWhenScripted();
    const auto now = Clock::now();
    // A recorded run steps game time by --dt, as a headless replay does, so that the recording plays
    // back as the same run; at the display's 60 Hz that is real time.
    const float elapsed =
        recorder_ != nullptr ? static_cast<float>(options_.dt) : std::chrono::duration<float>(now - last).count();
    last = now;
    RunFrame(elapsed);
    if (!vsync) {
      const float spent = std::chrono::duration<float>(Clock::now() - now).count();
      if (spent < kFrameSecondsWithoutVsync) {
        std::this_thread::sleep_for(std::chrono::duration<float>(kFrameSecondsWithoutVsync - spent));
      }
    }
  }
}

// A script or the bot replaces live input, but the window still has to answer its own events (closing it).
void Application::PumpWindowEventsWhenScripted() {
  if (!options_.inputFile && !options_.autoplay) {
    return;  // live input polls the window's events itself
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      Quit();
    }
  }
}

}  // namespace jg
