/*
 * Sends events from many threads at once and measures how the backends answer. RunEventLoad starts
 * one thread per client; each runs LoadRun::RunClient with its own curl handle and its own tally,
 * so the threads share only the options, the deadline and one atomic counter of events. The
 * tallies are merged after every thread has been joined, which is why they need no lock.
 * Percentile then picks the latencies to report from the merged list.
 */
#include "tools/loadgen/event_load.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/backend/publishing_backend.h"

namespace jg::loadgen {
namespace {

using Clock = std::chrono::steady_clock;

struct CurlCloser {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCloser>;

// curl takes any return value other than the full size as a write error, and without a callback it
// would print the body to standard output.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Percent-encodes each byte outside the unreserved set: "a b" becomes "a%20b". The bytes are read
// as unsigned because isalnum is undefined for negative values and the shift must give an index
// from 0 to 15.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    }
  }
  return escaped;
}

// What one client saw; merged once all have finished.
struct ClientTally {
  std::int64_t acknowledged = 0;
  std::int64_t refused = 0;
  std::int64_t failed = 0;
  std::vector<double> latencies;  // milliseconds, acknowledged requests only
};

// The state all clients share. It keeps a reference to the options, so they must outlive the run,
// and the time limit starts counting at construction.
class LoadRun {
 public:
  explicit LoadRun(const EventLoadOptions& options)
      : options_(options), deadline_(Clock::now() + std::chrono::duration_cast<Clock::duration>(options.maxDuration)) {}

  void RunClient(int client, ClientTally& tally) {
    // One handle serves all of this client's requests, which lets curl keep the connection open
    // between them.
    CurlHandle handle(curl_easy_init());
    if (!handle) {
      return;
    }
    const std::string& base = options_.baseUrls[static_cast<std::size_t>(client) % options_.baseUrls.size()];
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(handle.get(), CURLOPT_TCP_NODELAY, 1L);
    // Keeps curl from using signals for its timeouts, which is needed when several threads use it.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    // The deadline is checked only between requests, so a request begun just before it can extend
    // the run by up to these ten seconds.
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, 10'000L);
    for (std::int64_t n = 0; Continue(); ++n) {
      // `n` also advances after a refused or failed request, so a client never uses the same
      // comment twice.
      const std::string comment = options_.tag + "-" + std::to_string(client) + "-" + std::to_string(n);
      const std::string url = base + backend::kEventsPath + "?" + GameEventQuery(comment);
      curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
      const Clock::time_point start = Clock::now();
      const CURLcode result = curl_easy_perform(handle.get());
      const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      long status = 0;
      curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
      if (result == CURLE_OK && status == 200) {
        ++tally.acknowledged;
        tally.latencies.push_back(milliseconds);
        // Runs on the client's thread, so calls from different clients can overlap and the
        // callback must cope with that.
        if (options_.onAcknowledged) {
          options_.onAcknowledged(comment);
        }
        continue;
      }
      ++(result != CURLE_OK ? tally.failed : tally.refused);
      // A backend that is gone, or one without its database, answers at once; a short pause keeps
      // the client from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  bool Continue() {
    if (options_.stop != nullptr && options_.stop->load()) {
      return false;
    }
    // The order matters: an event is claimed only if time is left. fetch_add returns the count
    // before the increment, so a limit of 3 lets 0, 1 and 2 through. Refused and failed requests
    // use up the limit too.
    return Clock::now() < deadline_ && sent_.fetch_add(1) < options_.maxEvents;
  }

  const EventLoadOptions& options_;
  const Clock::time_point deadline_;
  std::atomic<std::int64_t> sent_{0};
};

// Picks an actual value, rounding the position down: of 100 values, 0.99 gives 0.99 * 99 = 98.01,
// so index 98. It reorders `values`, which does no harm to a second call on the same list.
double Percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) {
    return 0.0;
  }
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

}  // namespace

// The session id is the comment without its last part, so "load-3-17" gives "load-3" and all
// events of one client belong to one session.
std::string GameEventQuery(const std::string& comment) {
  return "game_name=jellyglide&game_version=1.0.0&event=HEIGHT_REACHED&event_num_value=100&comment=" +
         Escaped(comment) +
         "&created_at_utc=2026-12-25%2010%3A00%3A00.000&created_at_local=2026-12-25%2011%3A00%3A00.000"
         "&created_at=2026-12-25%2010%3A00%3A00.000&user_uid=4f7a9c2e-load&session_uid=" +
         Escaped(comment.substr(0, comment.rfind('-'))) +
         "&os_info=Linux%206.1&system_lang=English&idfa=00000000-0000-0000-0000-000000000000&os_version="
         "&device_model=PC&device_name=loadgen&ab_test=";
}

EventLoadReport RunEventLoad(const EventLoadOptions& options) {
  EventLoadReport report;
  // Without an address, RunClient's modulo would divide by zero; the empty report has zero in
  // every field.
  if (options.baseUrls.empty() || options.clients <= 0) {
    return report;
  }
  // Done before any thread starts, because curl's implicit setup on first use is not thread-safe
  // in every build.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  LoadRun run(options);
  // Sized once up front, since the threads hold references to its elements.
  std::vector<ClientTally> tallies(static_cast<std::size_t>(options.clients));
  const Clock::time_point start = Clock::now();
  {
    // Leaving this block joins every jthread; only after that may the tallies be read.
    std::vector<std::jthread> clients;
    for (int client = 0; client < options.clients; ++client) {
      clients.emplace_back(
          [&run, &tallies, client] { run.RunClient(client, tallies[static_cast<std::size_t>(client)]); });
    }
  }
  report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> latencies;
  for (ClientTally& tally : tallies) {
    report.acknowledged += tally.acknowledged;
    report.refused += tally.refused;
    report.failed += tally.failed;
    latencies.insert(latencies.end(), tally.latencies.begin(), tally.latencies.end());
  }
  report.p50Milliseconds = Percentile(latencies, 0.50);
  report.p99Milliseconds = Percentile(latencies, 0.99);
  return report;
}

}  // namespace jg::loadgen
