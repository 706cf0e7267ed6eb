// jellyglide-loadgen: sends analytics events to one or more backends as many players' games would,
// and reports how many were acknowledged per second and how long they took.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/loadgen/event_load.h"

int main(int argc, char** argv) {
  CLI::App app{"jellyglide's event load generator: keep-alive clients sending the game's event queries"};
  jg::loadgen::EventLoadOptions options;
  // The option is read into a plain number that starts at the library's default, so leaving out
  // --seconds keeps that default.
  double seconds = options.maxDuration.count();
  app.add_option("--url", options.baseUrls, "a backend's base address, e.g. http://127.0.0.1:8080 (repeatable)")
      ->required();
  app.add_option("--clients", options.clients, "clients sending at once, each on its own connection")
      ->check(CLI::Range(1, 4096));
  app.add_option("--events", options.maxEvents, "events to send in all")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
  app.add_option("--seconds", seconds, "the longest the run may take")->check(CLI::Range(0.1, 86400.0));
  app.add_option("--tag", options.tag, "prefix of each event's comment, to find the run's events later");
  // Returns from main right here on --help or a bad argument, before any event is sent.
  CLI11_PARSE(app, argc, argv);
  // Must follow the parsing, which is what fills in `seconds`.
  options.maxDuration = std::chrono::duration<double>(seconds);
  const jg::loadgen::EventLoadReport report = jg::loadgen::RunEventLoad(options);
  // The counts are cast because %lld needs long long, which std::int64_t need not be. The rate is
  // acknowledged events over elapsed time: 50000 in 10.00 s print as 5000 events/s.
  std::printf(
      "backends %zu, clients %d: %lld acknowledged in %.2f s = %.0f events/s; p50 %.2f ms, p99 %.2f ms; "
      "refused %lld, failed %lld\n",
      options.baseUrls.size(), options.clients, static_cast<long long>(report.acknowledged), report.seconds,
      report.AcknowledgedPerSecond(), report.p50Milliseconds, report.p99Milliseconds,
      static_cast<long long>(report.refused), static_cast<long long>(report.failed));
  // One acknowledged event is enough for success; refused and failed ones show up only in the
  // printed line.
  return report.acknowledged > 0 ? 0 : 1;
}
