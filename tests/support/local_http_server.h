#pragma once
// Real servers on 127.0.0.1 for tests of the HTTP path: a cpp-httplib server with the routes a test
// gives it, and a raw TCP server whose connection handler can misbehave in ways httplib never would.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jg::testing {

// A cpp-httplib server on a free port of 127.0.0.1, serving from its own thread until destroyed.
class LocalHttpServer {
 public:
  // One request per connection: a connection left open for reuse would make Stop() wait out the
  // keep-alive time.
  LocalHttpServer() { server_.set_keep_alive_max_count(1); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer() { Stop(); }

  httplib::Server& Routes() { return server_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("test server cannot bind");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {  // a stop() before this would be lost
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void Stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A TCP server on a free port of 127.0.0.1 that hands every accepted connection to `handler` on its
// own thread. The handler gets the socket and a flag that turns true when the test is over.
class RawTcpServer {
 public:
  using Handler = std::function<void(int socket, const std::atomic<bool>& stopping)>;

  explicit RawTcpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
      throw std::runtime_error("raw test server cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  RawTcpServer(const RawTcpServer&) = delete;
  RawTcpServer& operator=(const RawTcpServer&) = delete;
  ~RawTcpServer() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& connection : connections_) {
      connection.join();
    }
    ::close(listener_);
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Accepted() const { return accepted_; }

  // Reads the request head (up to the blank line) so that the client has finished sending.
  static void ReadRequestHead(int socket) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
      if (count <= 0) {
        return;
      }
      head.append(buffer, static_cast<std::size_t>(count));
    }
  }
  static bool SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (count <= 0) {
        return false;
      }
      sent += static_cast<std::size_t>(count);
    }
    return true;
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) {
        continue;
      }
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) {
        continue;
      }
      ++accepted_;
      connections_.emplace_back([this, connection] {
        handler_(connection, stopping_);
        ::close(connection);
      });
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

}  // namespace jg::testing
