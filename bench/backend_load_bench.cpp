// The publishing backend (the jellyglide-backend program) against hostile clients:
//  - NormalClientUnderHostileLoad: 200 clients that drip one byte of a request every 2 s and 1,000
//    keep-alive clients that sit idle after their answer, while a normal client's requests are timed
//    (p50, p99, failures), events are stored as fast as two clients can send them, and the program's
//    resident memory is read; then SIGTERM with all those clients still connected, timed to exit.
//  - EventsWithoutLoad: the same event senders alone, for comparison.
//  - HeaderFlood: one request with up to 64 MiB of header lines; the answer's status, how much was
//    sent before it, and the program's peak resident memory.
// Each runs once: the figures are counters (milliseconds, megabytes, events per second).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/raw_http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using jg::testing::BackendProcess;
using jg::testing::GetRequest;
using jg::testing::RawConnection;

constexpr int kDrippers = 200;
constexpr int kIdlers = 1000;
constexpr int kNormalRequests = 300;
constexpr auto kRequestPatience = 3s;
constexpr auto kEventPhase = 3s;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void RaiseOpenFileLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The hostile clients, driven by one thread on non-blocking sockets. A client the server closes
// connects again at once, so the load stays the same.
class HostileLoad {
 public:
  HostileLoad(int port, int drippers, int idlers) : port_(port) {
    std::mt19937 random(7);
    for (int i = 0; i < drippers + idlers; ++i) {
      Client client;
      client.dripper = i < drippers;
      client.nextDrip = Clock::now() + std::chrono::milliseconds(random() % 2000);
      clients_.push_back(client);
    }
    driver_ = std::thread([this] { Drive(); });
  }
  HostileLoad(const HostileLoad&) = delete;
  HostileLoad& operator=(const HostileLoad&) = delete;
  ~HostileLoad() {
    stop_ = true;
    driver_.join();
    for (Client& client : clients_) {
      ::close(client.fd);
    }
  }

  int IdlersAnswered() const { return idlersAnswered_.load(); }
  int Reconnects() const { return reconnects_.load(); }

 private:
  struct Client {
    int fd = -1;
    bool dripper = false;
    bool connected = false;
    bool answered = false;
    Clock::time_point nextDrip;
  };

  void Open(Client& client) {
    ::close(client.fd);
    client.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    client.connected = false;
    client.answered = false;
    const sockaddr_in address = jg::testing::LoopbackAddress(port_);
    ::connect(client.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }

  void Connected(Client& client) {
    client.connected = true;
    const std::string opening = client.dripper ? "GET /config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: "
                                               : GetRequest("/api/timezone/Etc/UTC");
    ::send(client.fd, opening.data(), opening.size(), MSG_NOSIGNAL);
  }

  void Drive() {
    for (Client& client : clients_) {
      Open(client);
    }
    std::vector<pollfd> entries(clients_.size());
    while (!stop_) {
      for (std::size_t i = 0; i < clients_.size(); ++i) {
        entries[i] = {clients_[i].fd, static_cast<short>(clients_[i].connected ? POLLIN : POLLOUT), 0};
      }
      ::poll(entries.data(), entries.size(), 20);
      const auto now = Clock::now();
      for (std::size_t i = 0; i < clients_.size(); ++i) {
        Client& client = clients_[i];
        if (!client.connected && (entries[i].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
          int error = 0;
          socklen_t size = sizeof error;
          ::getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &size);
          if (error != 0) {
            Reopen(client);
          } else {
            Connected(client);
          }
        } else if (client.connected && (entries[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
          char chunk[4096];
          if (::recv(client.fd, chunk, sizeof chunk, 0) <= 0) {
            Reopen(client);
          } else if (!client.dripper && !client.answered) {
            client.answered = true;
            ++idlersAnswered_;
          }
        }
        if (client.dripper && client.connected && now >= client.nextDrip) {
          ::send(client.fd, "a", 1, MSG_NOSIGNAL);
          client.nextDrip = now + 2s;
        }
      }
    }
  }

  void Reopen(Client& client) {
    ++reconnects_;
    Open(client);
  }

  int port_;
  std::vector<Client> clients_;
  std::thread driver_;
  std::atomic<bool> stop_{false};
  std::atomic<int> idlersAnswered_{0};
  std::atomic<int> reconnects_{0};
};

// One request on a fresh connection, bounded by kRequestPatience; the time until its answer, or
// nothing when it failed.
std::optional<double> TimedRequest(int port, const std::string& target) {
  const auto started = Clock::now();
  RawConnection connection(port, kRequestPatience);
  if (!connection.IsOpen()) {
    return std::nullopt;
  }
  const bool sent = connection.Send(GetRequest(target, false));
  const auto answer =
      sent ? connection.ReadAnswer(std::chrono::duration_cast<std::chrono::milliseconds>(kRequestPatience))
           : std::nullopt;
  if (!answer || answer->status != 200) {
    return std::nullopt;
  }
  return Milliseconds(Clock::now() - started);
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return -1.0;
  }
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// Two keep-alive clients sending events back to back for kEventPhase; events stored per second.
double EventsPerSecond(int port) {
  std::atomic<int> stored{0};
  auto sender = [&stored, port](int which) {
    const auto until = Clock::now() + kEventPhase;
    RawConnection connection(port);
    for (int i = 0; Clock::now() < until; ++i) {
      const std::string target =
          "/plom/sendEvent/vesk/events?game_name=jellyglide&event=BENCH&event_num_value=" + std::to_string(i) +
          "&session_uid=bench-" + std::to_string(which);
      const auto answer = connection.Send(GetRequest(target)) ? connection.ReadAnswer(1s) : std::nullopt;
      if (answer && answer->status == 200) {
        ++stored;
      } else {
        connection = RawConnection(port);
      }
    }
  };
  const auto started = Clock::now();
  std::thread first(sender, 0);
  std::thread second(sender, 1);
  first.join();
  second.join();
  return stored.load() / std::chrono::duration<double>(Clock::now() - started).count();
}

void NormalClientUnderHostileLoad(benchmark::State& state) {
  RaiseOpenFileLimit();
  for (auto _ : state) {
    BackendProcess backend;
    HostileLoad load(backend.Port(), kDrippers, kIdlers);
    std::this_thread::sleep_for(3s);  // every hostile client connected and at least one drip in
    std::vector<double> latencies;
    int failures = 0;
    const auto phaseEnd = Clock::now() + 30s;
    for (int i = 0; i < kNormalRequests && Clock::now() < phaseEnd; ++i) {
      if (const auto latency = TimedRequest(backend.Port(), "/api/timezone/Etc/UTC")) {
        latencies.push_back(*latency);
      } else {
        ++failures;
      }
      std::this_thread::sleep_for(10ms);
    }
    state.counters["events_per_s"] = EventsPerSecond(backend.Port());
    state.counters["normal_p50_ms"] = Percentile(latencies, 0.50);
    state.counters["normal_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["normal_answered"] = static_cast<double>(latencies.size());
    state.counters["normal_failed"] = failures;
    state.counters["idlers_answered"] = load.IdlersAnswered();
    state.counters["reconnects"] = load.Reconnects();
    state.counters["rss_mb"] = backend.MemoryMegabytes("VmRSS");
    state.counters["peak_rss_mb"] = backend.MemoryMegabytes("VmHWM");
    const auto terminated = Clock::now();
    const bool exited = backend.Terminate(10s).has_value();
    state.counters["sigterm_exit_ms"] = exited ? Milliseconds(Clock::now() - terminated) : -1.0;
  }
}
BENCHMARK(NormalClientUnderHostileLoad)->Iterations(1)->Unit(benchmark::kSecond);

void EventsWithoutLoad(benchmark::State& state) {
  for (auto _ : state) {
    BackendProcess backend;
    state.counters["events_per_s"] = EventsPerSecond(backend.Port());
  }
}
BENCHMARK(EventsWithoutLoad)->Iterations(1)->Unit(benchmark::kSecond);

void HeaderFlood(benchmark::State& state) {
  constexpr std::size_t kFloodBytes = 64u << 20;
  for (auto _ : state) {
    BackendProcess backend;
    RawConnection connection(backend.Port());
    connection.Send("GET /config.json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
    std::size_t sent = 0;
    while (sent < kFloodBytes && !connection.Readable(0ms) && connection.Send(line)) {
      sent += line.size();
    }
    connection.Send("\r\n");
    const auto answer = connection.ReadAnswer(10s);
    state.counters["status"] = answer ? answer->status : 0;
    state.counters["sent_before_answer_mb"] = static_cast<double>(sent) / (1 << 20);
    state.counters["peak_rss_mb"] = backend.MemoryMegabytes("VmHWM");
    state.counters["rss_mb"] = backend.MemoryMegabytes("VmRSS");
  }
}
BENCHMARK(HeaderFlood)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
