#pragma once
// An event server on 127.0.0.1 that writes down every event it receives, in the order the game sent
// them. One worker and one request per connection: requests are served in the order they connected,
// which is the order they were made, so tests can check the order of events sent in one frame.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jg::testing {

struct ReceivedEvent {
  std::string name;
  std::string value;
  std::string comment;

  bool operator==(const ReceivedEvent&) const = default;
};

inline void PrintTo(const ReceivedEvent& event, std::ostream* out) {
  *out << "{" << event.name << ", " << event.value << ", \"" << event.comment << "\"}";
}

class RecordingEventServer {
 public:
  static constexpr const char* kBasePath = "/plom/sendEvent";

  RecordingEventServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(1, 0);
    server_.Get(std::string(kBasePath) + "/vesk/events",
                [this](const httplib::Request& request, httplib::Response& response) {
                  const std::lock_guard<std::mutex> lock(mutex_);
                  received_.push_back({request.get_param_value("event"), request.get_param_value("event_num_value"),
                                       request.get_param_value("comment")});
                  response.set_content("ok", "text/plain");
                });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("the test event server cannot bind");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop that comes before the loop has started would be missed, and the join would wait forever.
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  RecordingEventServer(const RecordingEventServer&) = delete;
  RecordingEventServer& operator=(const RecordingEventServer&) = delete;
  ~RecordingEventServer() {
    server_.stop();
    thread_.join();
  }

  // What the game's event_server_url points at.
  std::string EventServerUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + kBasePath; }

  std::vector<ReceivedEvent> Received() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ReceivedEvent& event : Received()) names.push_back(event.name);
    return names;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<ReceivedEvent> received_;
};

}  // namespace jg::testing
