// Event reporting over real HTTP: a burst of 1,000 events sent at once to the local publishing
// backend. Reports the wall time until the backend has stored them all, what a frame costs while
// they are in flight (the client's pumps and the routines that await them), and the peak resident
// size. The frames run back to back without waiting, as a windowed frame spends its time elsewhere.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/net/http_client.h"
#include "publishing/core/api_req_handler.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/qel_event_api.h"
#include "publishing/core/qel_user.h"
#include "tools/backend/publishing_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEvents = 1000;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct BurstFigures {
  double storedMs = 0.0;
  double sendFrameMs = 0.0;
  std::vector<double> frameMs;  // the frame that sent them, then every frame with requests in flight
};

BurstFigures SendBurst(const std::filesystem::path& database) {
  jg::backend::PublishingBackend backend(jg::backend::BackendOptions{.database = database});
  backend.Start();
  jg::ApiReqHandler::SetEventServerUrl(backend.BaseUrl() + jg::backend::kEventServerPath);
  BurstFigures figures;
  jg::Engine engine;
  jg::HttpClient& client = engine.AddSystem<jg::HttpClient>();
  jg::QelEvent::User = std::make_shared<jg::QelUser>();
  jg::QelEventApi& sender = engine.CreateObject("QelManager").AddComponent<jg::QelEventApi>();

  const auto started = Clock::now();
  for (int i = 0; i < kEvents; ++i) {
    sender.SendEvent(jg::QelEvent("BENCH_EVENT", static_cast<float>(i), "burst"));
  }
  engine.RunFrame(1.0f / 60.0f);
  figures.sendFrameMs = Milliseconds(Clock::now() - started);
  figures.frameMs.push_back(figures.sendFrameMs);  // the sending frame is a frame the player waits for too
  while (backend.Events().AddedSinceOpen() < kEvents && Clock::now() - started < std::chrono::seconds(30)) {
    const auto frameStart = Clock::now();
    engine.RunFrame(1.0f / 60.0f);
    if (client.InFlight() > 0) {
      figures.frameMs.push_back(Milliseconds(Clock::now() - frameStart));
    }
  }
  figures.storedMs = Milliseconds(Clock::now() - started);
  while (client.InFlight() > 0) {
    engine.RunFrame(1.0f / 60.0f);
  }
  client.CloseIdleConnections();
  jg::QelEvent::User.reset();
  return figures;
}

void ThousandEventsToTheLocalBackend(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("jellyglide-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto prefs = jg::PrefStore::OpenInMemory();
  jg::PlayerPrefs::Install(prefs.get());

  BurstFigures worst;
  std::vector<double> frames;
  for (auto _ : state) {
    std::filesystem::remove(dir / "events.sqlite3");
    BurstFigures figures = SendBurst(dir / "events.sqlite3");
    worst.storedMs = std::max(worst.storedMs, figures.storedMs);
    worst.sendFrameMs = std::max(worst.sendFrameMs, figures.sendFrameMs);
    frames.insert(frames.end(), figures.frameMs.begin(), figures.frameMs.end());
  }
  std::sort(frames.begin(), frames.end());
  const auto percentile = [&frames](double p) {
    return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(p * static_cast<double>(frames.size() - 1))];
  };
  state.counters["stored_ms"] = worst.storedMs;
  state.counters["send_frame_ms"] = worst.sendFrameMs;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["frame_p50_ms"] = percentile(0.5);
  state.counters["frame_p99_ms"] = percentile(0.99);
  state.counters["frame_max_ms"] = frames.empty() ? 0.0 : frames.back();
  state.counters["frames_over_1ms"] =
      static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1.0; }));
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  jg::PlayerPrefs::Install(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(ThousandEventsToTheLocalBackend)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What one event costs before it reaches the network: the record, its clock readings and the query.
void BuildEventQuery(benchmark::State& state) {
  const auto prefs = jg::PrefStore::OpenInMemory();
  jg::PlayerPrefs::Install(prefs.get());
  jg::QelEvent::User = std::make_shared<jg::QelUser>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(jg::QelEvent("BENCH_EVENT", 3.0f, "a comment & more").ToGetQueryString());
  }
  jg::QelEvent::User.reset();
  jg::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BuildEventQuery);

// Starting a request that waits in the client's queue behind a busy host.
void QueueRequest(benchmark::State& state) {
  jg::HttpClient client;
  for (auto _ : state) {
    benchmark::DoNotOptimize(client.Get("http://127.0.0.1:9/plom/sendEvent/vesk/events?event=X"));
  }
}
BENCHMARK(QueueRequest)->Iterations(1000);

}  // namespace
