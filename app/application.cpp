#include "app/application.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/scenes/scene_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"

namespace jg {
namespace {

volatile std::sig_atomic_t interruptRequested = 0;

void OnInterrupt(int) { interruptRequested = 1; }

// Ctrl+C and a service stop quit through the normal path, so quit hooks still run.
void InstallInterruptHandlers() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "jellyglide: %s\n", message.c_str());
  return kUsageExitCode;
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

}  // namespace

int Application::Main(int argc, const char* const* argv) {
  const ParseOutcome parsed = ParseCommandLine(argc, argv, Environment::FromProcess());
  if (parsed.kind == ParseOutcome::Kind::Exit) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const CommandLineOptions& options = parsed.options;
  if (options.logFile && !Log::OpenFile(options.logFile->string())) {
    return Fail("cannot write the log file " + options.logFile->string());
  }
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error) {
    return Fail("cannot create the data directory " + options.dataDir.string() + ": " + error.message());
  }
  SettingsLoad settings = LoadSettings(GameSettingsSchema(), options.settingsFile, options.dataDir);
  if (!settings.ok) {
    return Fail(settings.error);
  }
  Application application(options, std::move(settings.settings));
  return application.Run();
}

Application::Application(CommandLineOptions options, Settings settings)
    : options_(std::move(options)), settings_(std::move(settings)) {}

Application::~Application() {
  engine_.reset();
  PlayerPrefs::Install(nullptr);
}

int Application::Run() {
  Log::Info("jellyglide " JG_VERSION " starting; data in " + options_.dataDir.string());
  LogSettings(settings_);
  prefs_ = PrefStore::Open(options_.dataDir);
  PlayerPrefs::Install(prefs_.get());

  if (!options_.headless) {
    return Fail("no display is available to open the game window; run it headless with --headless");
  }
  Screen::SetSize(options_.screenWidth, options_.screenHeight);
  engine_ = std::make_unique<Engine>(EngineConfig{
      .seed = SeedFrom(options_), .headless = options_.headless, .developmentBuild = options_.devBuild});
  RegisterScenes();
  InstallInterruptHandlers();
  RunHeadless();
  engine_->RunQuitHooks();
  Log::Info("Quit after frame " + std::to_string(engine_->FrameCount()));
  return 0;
}

void Application::RegisterScenes() {
  RegisterGameScenes(*engine_);
  engine_->LoadScene(kFirstSceneName);
}

bool Application::FrameLimitReached() const {
  return options_.frames && engine_->FrameCount() >= *options_.frames;
}

void Application::RunHeadless() {
  const auto frameTime = static_cast<float>(options_.dt);
  while (!engine_->QuitRequested() && !FrameLimitReached() && interruptRequested == 0) {
    engine_->RunFrame(frameTime);
  }
}

}  // namespace jg
