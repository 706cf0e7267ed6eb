#pragma once
// EventLoad: clients that send analytics events to one or more backends the way the game does (one
// GET with the whole event in its query), each on its own keep-alive connection, until a count or a
// time is reached. Each event carries a comment that names it ("<tag>-<client>-<n>"), so a caller can
// check afterwards that every acknowledged event was stored.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jg::loadgen {

struct EventLoadOptions {
  std::vector<std::string> baseUrls;  // "http://127.0.0.1:8080"; client i uses address i mod count
  int clients = 16;
  std::int64_t maxEvents = 10'000;                  // sent by all clients together
  std::chrono::duration<double> maxDuration{10.0};  // whichever comes first
  std::string tag = "load";
  // Called from the client threads with the comment of each event answered 200.
  std::function<void(const std::string& comment)> onAcknowledged{};
  const std::atomic<bool>* stop = nullptr;  // set by the caller to end the run early
};

struct EventLoadReport {
  std::int64_t acknowledged = 0;  // answered 200
  std::int64_t refused = 0;       // answered, but not 200 (503: not stored)
  std::int64_t failed = 0;        // no answer: connection refused, reset or timed out
  double seconds = 0.0;
  double p50Milliseconds = 0.0;  // latency of the acknowledged requests
  double p99Milliseconds = 0.0;

  double AcknowledgedPerSecond() const { return seconds > 0.0 ? static_cast<double>(acknowledged) / seconds : 0.0; }
};

// The query of one event as the game builds it, with `comment` as its comment.
std::string GameEventQuery(const std::string& comment);

EventLoadReport RunEventLoad(const EventLoadOptions& options);

}  // namespace jg::loadgen
