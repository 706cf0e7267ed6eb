#pragma once
// ConnectionDeadlines: a watch that gives every connection a fixed time for each exchange, counted
// from the moment it opened or received its last answer until its next answer has gone out. A
// client that sends its request a byte at a time, or reads its answer that way, is cut off when the
// time is up, however busy it keeps the connection. Cutting off shuts the socket down; the server
// that owns it then sees the end of the stream and closes it as usual.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace jg::backend {

class ConnectionDeadlines {
 public:
  explicit ConnectionDeadlines(std::chrono::milliseconds timeForEachExchange);
  ConnectionDeadlines(const ConnectionDeadlines&) = delete;
  ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;
  ~ConnectionDeadlines();

  // `connection` is any key that stays unique while the connection is open.
  void Opened(const void* connection, int socket);
  void Answered(const void* connection);
  // Must come before the socket is closed, so that the watch never shuts down a reused descriptor.
  void Closed(const void* connection);

 private:
  using Clock = std::chrono::steady_clock;
  struct Watched {
    int socket = -1;
    Clock::time_point due;
    bool cutOff = false;
  };

  void Watch();
  void CutOffOverdue(Clock::time_point now);

  const std::chrono::milliseconds timeForEachExchange_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::unordered_map<const void*, Watched> watched_;
  bool stopping_ = false;
  std::thread watch_;
};

}  // namespace jg::backend
