// jellyglide-backend: the local publishing backend on its own, for trying the game's publishing
// traffic on one machine. Prints "listening on http://<host>:<port>/" first, then serves until
// interrupted.

#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "tools/backend/publishing_backend.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

// Every connection is a descriptor; the default soft limit (often 1,024) would cap the server below
// its own connection limit.
void RaiseDescriptorLimit() {
  rlimit descriptors{};
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur < descriptors.rlim_max) {
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);
  }
}

// A century either way is plenty to try out absences; NaN, infinities and 1e300 would turn the
// world time into nonsense (a cast of them to whole seconds is undefined).
CLI::Validator FiniteClockOffset() {
  constexpr double kCenturySeconds = 100.0 * 365.25 * 24 * 3600;
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || std::fabs(value) > kCenturySeconds) {
          return "must be a finite number of seconds within a century";
        }
        return {};
      },
      "SECONDS");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"jellyglide's local publishing backend: configuration, world time and analytics events"};
  jg::backend::BackendOptions options;
  std::string configFile;
  app.add_option("--port", options.port, "port to listen on; 0 picks a free one")
      ->required()
      ->check(CLI::Range(0, 65535));
  app.add_option("--db", options.database,
                 "SQLite file the events are stored in, or a PostgreSQL connection string "
                 "(postgresql://USER@HOST:PORT/DB or libpq's key=value form)")
      ->required();
  app.add_option("--config", configFile, "configuration document to serve (default: the built-in one)");
  app.add_option("--clock-offset-s", options.clockOffsetSeconds, "seconds added to the world time")
      ->check(FiniteClockOffset());
  app.add_option("--host", options.host, "address to bind (default 127.0.0.1)");
  std::optional<unsigned> threads;
  app.add_option(
         "--threads", threads,
         "server threads (default 4, or 64 on PostgreSQL, where a request holds its thread until its batch commits)")
      ->check(CLI::Range(1u, 1024u));
  app.add_option("--max-events", options.maxStoredEvents, "SQLite only: events kept, the oldest dropped first")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
  std::int64_t maxMebibytes = options.maxStoredBytes >> 20;
  app.add_option("--max-db-mib", maxMebibytes, "SQLite only: the largest the event file may grow, in MiB")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 30));
  CLI11_PARSE(app, argc, argv);
  options.maxStoredBytes = maxMebibytes << 20;
  options.limits.threads = threads.value_or(jg::backend::DefaultServerThreads(options.database));
  if (!configFile.empty()) {
    options.configFile = configFile;
  }
  RaiseDescriptorLimit();
  try {
    jg::backend::PublishingBackend backend(options);
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    backend.Start();
    std::cout << "listening on " << backend.BaseUrl() << "/" << std::endl;
    while (stopRequested == 0) {
      struct timespec pause = {0, 100'000'000};
      nanosleep(&pause, nullptr);
    }
    backend.Stop();
  } catch (const std::exception& error) {
    std::cerr << "jellyglide-backend: " << error.what() << std::endl;
    return 2;
  }
  return 0;
}
