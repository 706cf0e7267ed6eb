// A cold start of the headless game, the way the binary starts it: settings, the save, the embedded
// backend, the engine, the boot scene, and the frames up to the first game-scene frame. Every
// iteration runs in a fresh child process with a fresh data folder, so nothing painted, synthesised
// or opened by an earlier iteration helps it. The counters break the median start down; a drawn start
// paints the art its first frames show.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/art_library.h"
#include "app/content/sound_library.h"
#include "app/game_systems.h"
#include "app/publishing_services.h"
#include "app/scenes/scene_catalog.h"
#include "app/settings.h"
#include "app/game_settings.h"
#include "app/settings_schema.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/core/world_clock.h"
#include "platform/device/device_info.h"
#include "platform/net/http_client.h"
#include "platform/render/offscreen_renderer.h"

namespace {

constexpr long long kStartTime = 1767000000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMaxBootFrames = 600;

// Milliseconds of one start, by phase. Painting and synthesis happen inside the phases and are also
// counted on their own.
struct StartFigures {
  double setup = 0;       // settings, save, embedded backend, engine and its systems, the boot scene
  double bootFrames = 0;  // the boot scene's frames before the one that builds the game scene
  double buildFrame = 0;  // the frame at whose end the game scene is built
  double firstFrame = 0;  // the first frame of the game scene
  double painting = 0;
  double synthesis = 0;
  int piecesPainted = 0;
  int clipsSynthesised = 0;
  double cpu = 0;  // processor time of the whole child (all its threads), steadier than the real time on a busy machine
  bool reached = false;  // the game scene was reached within the frame limit
  double Total() const { return setup + bootFrames + buildFrame + firstFrame; }
};

using Clock = std::chrono::steady_clock;

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double MillisecondsSince(Clock::time_point& mark) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
  mark = now;
  return ms;
}

void RunFrame(jg::Engine& engine, jg::HttpClient* http) {
  if (http != nullptr) {
    http->FinishInFlight();
  }
  jg::WorldClock::Advance(kFrameSeconds);
  engine.RunFrame(static_cast<float>(kFrameSeconds));
}

// With `drawn`, every frame is drawn into an offscreen picture of the full 1080x1920 screen, as a
// window draws them; without, nothing is drawn, as in a headless run.
StartFigures StartOnce(const std::filesystem::path& dataDir, bool drawn) {
  StartFigures figures;
  jg::ArtLibrary::PaintingTime().SetMeasured(true);
  jg::SoundLibrary::SynthesisTime().SetMeasured(true);
  const double cpuStart = ProcessCpuMilliseconds();
  Clock::time_point mark = Clock::now();

  const jg::Result<jg::Settings> loaded = jg::LoadSettings(jg::GameSettingsSchema(), std::nullopt, dataDir);
  const jg::GameSettings settings = jg::ReadGameSettings(*loaded);
  jg::Screen::SetSize(1080, 1920);
  jg::WorldClock::StartAtEpochSeconds(kStartTime);
  std::unique_ptr<jg::PrefStore> prefs = jg::PrefStore::Open(dataDir);
  jg::PlayerPrefs::Install(prefs.get());
  jg::Device::Install(jg::DeviceInfo::FromSystem("jellyglide", JG_VERSION, "org.jellyglide.game"));
  auto publishing = std::make_unique<jg::PublishingServices>(settings.publishing, dataDir);
  std::optional<jg::OffscreenRenderer> renderer;
  if (drawn) {
    renderer.emplace(1080, 1920);
  }
  {
    jg::Engine engine(jg::EngineConfig{.seed = 1, .headless = true});
    jg::GameSystemsSetup setup;
    setup.silentAudio = true;
    setup.drawOnlyScreenshots = !drawn;
    setup.renderer = renderer ? &*renderer : nullptr;
    setup.remoteSettings = settings.remoteSettings;
    setup.adsSimulation = settings.adsSimulation;
    setup.http = jg::HttpOptionsFrom(settings, JG_VERSION);
    setup.httpLockstep = true;
    setup.advertisingId = settings.advertisingId;
    jg::AddGameSystems(engine, std::move(setup));
    jg::RegisterGameScenes(engine, jg::BootSceneSettings{settings.mediationSdkKey, true});
    engine.LoadScene(jg::kFirstSceneName);
    jg::HttpClient* http = engine.GetSystem<jg::HttpClient>();
    figures.setup = MillisecondsSince(mark);

    for (int frame = 0; frame < kMaxBootFrames && !figures.reached; ++frame) {
      const Clock::time_point frameStart = Clock::now();
      RunFrame(engine, http);
      if (engine.ActiveScene().Name() == jg::kGameSceneName) {
        figures.bootFrames = std::chrono::duration<double, std::milli>(frameStart - mark).count();
        mark = frameStart;
        figures.buildFrame = MillisecondsSince(mark);
        figures.reached = true;
      }
    }
    if (figures.reached) {
      RunFrame(engine, http);
      figures.firstFrame = MillisecondsSince(mark);
    }
    figures.cpu = ProcessCpuMilliseconds() - cpuStart;
  }
  figures.painting = jg::ArtLibrary::PaintingTime().Seconds() * 1000.0;
  figures.synthesis = jg::SoundLibrary::SynthesisTime().Seconds() * 1000.0;
  figures.piecesPainted = jg::ArtLibrary::PiecesPainted();
  figures.clipsSynthesised = jg::SoundLibrary::ClipsSynthesised();
  return figures;
}

// Runs one start in a child process and reads its figures back through a pipe.
StartFigures StartInChild(bool drawn) {
  char folder[] = "/tmp/jg-cold-start-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    return {};
  }
  int channel[2];
  if (pipe(channel) != 0) {
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    jg::Log::SetStderrEnabled(false);
    const StartFigures figures = StartOnce(folder, drawn);
    const ssize_t written = write(channel[1], &figures, sizeof figures);
    _exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
  }
  close(channel[1]);
  StartFigures figures;
  const bool read = child > 0 && ::read(channel[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
  close(channel[0]);
  if (child > 0) {
    waitpid(child, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return read ? figures : StartFigures{};
}

template <class Field>
double Median(std::vector<StartFigures> runs, Field field) {
  std::sort(runs.begin(), runs.end(),
            [&](const StartFigures& a, const StartFigures& b) { return field(a) < field(b); });
  return runs.empty() ? 0.0 : field(runs[runs.size() / 2]);
}

void ColdStartToFirstGameFrame(benchmark::State& state) {
  std::vector<StartFigures> runs;
  for (auto _ : state) {
    const StartFigures figures = StartInChild(state.range(0) != 0);
    if (!figures.reached) {
      state.SkipWithError("the game scene was not reached");
      return;
    }
    state.SetIterationTime(figures.Total() / 1000.0);
    runs.push_back(figures);
  }
  state.counters["total_ms"] = Median(runs, [](const StartFigures& f) { return f.Total(); });
  state.counters["cpu_total_ms"] = Median(runs, [](const StartFigures& f) { return f.cpu; });
  state.counters["setup_ms"] = Median(runs, [](const StartFigures& f) { return f.setup; });
  state.counters["boot_frames_ms"] = Median(runs, [](const StartFigures& f) { return f.bootFrames; });
  state.counters["build_frame_ms"] = Median(runs, [](const StartFigures& f) { return f.buildFrame; });
  state.counters["first_frame_ms"] = Median(runs, [](const StartFigures& f) { return f.firstFrame; });
  state.counters["painting_ms"] = Median(runs, [](const StartFigures& f) { return f.painting; });
  state.counters["synthesis_ms"] = Median(runs, [](const StartFigures& f) { return f.synthesis; });
  state.counters["pieces_painted"] = Median(runs, [](const StartFigures& f) { return double(f.piecesPainted); });
  state.counters["clips_synthesised"] = Median(runs, [](const StartFigures& f) { return double(f.clipsSynthesised); });
}
// 0: headless, nothing drawn; 1: every frame drawn, as in a window.
BENCHMARK(ColdStartToFirstGameFrame)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
