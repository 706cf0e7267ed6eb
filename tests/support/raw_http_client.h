#pragma once
// A client that speaks HTTP/1.1 on a plain socket, byte by byte if asked: what a library client
// cannot do, such as a request that never ends, headers without limit or a connection left idle.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace jg::testing {

struct RawAnswer {
  int status = 0;
  std::string head;  // status line and headers
  std::string body;
};

inline sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

class RawConnection {
 public:
  RawConnection() = default;
  // `patience` bounds the connect and every send (a hang guard, not a measure).
  explicit RawConnection(int port, std::chrono::seconds patience = std::chrono::seconds(30)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval limit{static_cast<time_t>(patience.count()), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_in address = LoopbackAddress(port);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      Close();
    }
    if (fd_ >= 0) {
      const int on = 1;
      ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
  }
  RawConnection(RawConnection&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), received_(std::move(other.received_)) {}
  RawConnection& operator=(RawConnection&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
      received_ = std::move(other.received_);
    }
    return *this;
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  void Close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

  // False once the peer has closed or reset the connection.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) {
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // Waits at most `patience` for data; true when there is some or the peer closed.
  bool Readable(std::chrono::milliseconds patience) const {
    pollfd entry{fd_, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(patience.count())) > 0;
  }

  // One whole answer (headers and a Content-Length body); nothing when the connection closes first
  // or nothing arrives within `patience` (a hang guard, not a measure). Bytes of a following answer
  // are kept for the next call.
  std::optional<RawAnswer> ReadAnswer(std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    for (;;) {
      if (headEnd == std::string::npos && (headEnd = received_.find("\r\n\r\n")) != std::string::npos) {
        wanted = ContentLength(received_.substr(0, headEnd));
      }
      if (headEnd != std::string::npos && received_.size() >= headEnd + 4 + wanted) {
        break;
      }
      if (!Readable(patience)) {
        return std::nullopt;
      }
      char chunk[16384];
      const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
      if (count <= 0) {
        return std::nullopt;
      }
      received_.append(chunk, static_cast<std::size_t>(count));
    }
    RawAnswer answer;
    answer.head = received_.substr(0, headEnd);
    answer.body = received_.substr(headEnd + 4, wanted);
    received_.erase(0, headEnd + 4 + wanted);
    if (answer.head.rfind("HTTP/1.", 0) == 0 && answer.head.size() > 12) {
      answer.status = std::atoi(answer.head.c_str() + 9);
    }
    return answer;
  }

  // True when the peer closes the connection (or resets it) within `patience`.
  bool ClosedByPeer(std::chrono::milliseconds patience) {
    for (;;) {
      if (!Readable(patience)) {
        return false;
      }
      char chunk[4096];
      if (::recv(fd_, chunk, sizeof chunk, 0) <= 0) {
        return true;
      }
    }
  }

 private:
  static std::size_t ContentLength(const std::string& head) {
    for (const std::string_view name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
      const auto at = head.find(name);
      if (at != std::string::npos) {
        return static_cast<std::size_t>(std::strtoull(head.c_str() + at + name.size(), nullptr, 10));
      }
    }
    return 0;
  }

  int fd_ = -1;
  std::string received_;
};

// "GET <target> HTTP/1.1" with the headers a keep-alive client sends.
inline std::string GetRequest(std::string_view target, bool keepAlive = true) {
  std::string request = "GET ";
  request += target;
  request += " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!keepAlive) {
    request += "Connection: close\r\n";
  }
  request += "\r\n";
  return request;
}

}  // namespace jg::testing
