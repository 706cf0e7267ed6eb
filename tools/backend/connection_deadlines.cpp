/*
 * Keeps a table of open connections, each with a due time, and has one thread shut down the
 * sockets that overrun it. The server's calls change the table while that thread scans it, so both
 * sides hold the same mutex.
 */
#include "tools/backend/connection_deadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace jg::backend {

// watch_ is the last member, so the mutex, the condition and the table exist before the thread
// starts to use them.
ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds timeForEachExchange)
    : timeForEachExchange_(timeForEachExchange), watch_([this] { Watch(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
  {
    // Setting the flag under the mutex keeps it from falling between the watch's check and its
    // wait, where the wake-up would be lost.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watch_.join();
}

void ConnectionDeadlines::Opened(const void* connection, int socket) {
  const std::lock_guard lock(mutex_);
  watched_[connection] = Watched{.socket = socket, .due = Clock::now() + timeForEachExchange_};
}

void ConnectionDeadlines::Answered(const void* connection) {
  const std::lock_guard lock(mutex_);
  const auto found = watched_.find(connection);
  if (found != watched_.end()) {
    found->second.due = Clock::now() + timeForEachExchange_;
  }
}

void ConnectionDeadlines::Closed(const void* connection) {
  const std::lock_guard lock(mutex_);
  watched_.erase(connection);
}

void ConnectionDeadlines::Watch() {
  // A tenth of the deadline late at most, and no busier than a few times a second.
  const auto period = std::clamp<std::chrono::milliseconds>(timeForEachExchange_ / 10, std::chrono::milliseconds(10),
                                                            std::chrono::milliseconds(250));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, period, [this] { return stopping_; });
    CutOffOverdue(Clock::now());
  }
}

void ConnectionDeadlines::CutOffOverdue(Clock::time_point now) {
  for (auto& [connection, watched] : watched_) {
    // cutOff limits the shutdown to one call, as the entry stays in the table until Closed.
    if (!watched.cutOff && now >= watched.due) {
      ::shutdown(watched.socket, SHUT_RDWR);
      watched.cutOff = true;
    }
  }
}

}  // namespace jg::backend
