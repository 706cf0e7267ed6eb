#pragma once
// HttpServer: HTTP/1.1 for clients that may be slow, greedy or hostile, on libmicrohttpd. A few
// threads wait on epoll for every connection at once, so an idle keep-alive connection or a client
// that drips its request costs a socket and a little memory, never a thread. Each request is
// bounded in size (target, headers, body) and in time (a deadline for the whole exchange); beyond the
// connection limit new clients wait in the listen queue, in the order they came, until a place frees
// up. Stop() closes every connection at once, whatever the clients are doing.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "tools/backend/backend_routes.h"

namespace jg::backend {

struct HttpServerLimits {
  std::size_t maxTargetBytes = 8 * 1024;   // longer request targets are answered 414
  std::size_t maxHeaderBytes = 16 * 1024;  // more header bytes are answered 431
  std::size_t maxBodyBytes = 16 * 1024;    // longer bodies are answered 413
  // From a connection's opening, or its last answer, until its next answer has been sent.
  std::chrono::milliseconds requestDeadline{10'000};
  std::chrono::seconds idleTimeout{5};  // a connection that sends nothing for this long is closed
  unsigned maxConnections = 2048;
  unsigned threads = 4;
};

class HttpServer {
 public:
  using Handler = std::function<BackendAnswer(const BackendRequest&)>;

  HttpServer(Handler handler, HttpServerLimits limits);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Binds `host` (a numeric address or a name) and serves; returns the port, which is a free one
  // when `port` is 0. Throws std::runtime_error when it cannot listen.
  int Start(const std::string& host, int port);
  void Stop();
  bool IsServing() const;

 private:
  class Daemon;
  Handler handler_;
  HttpServerLimits limits_;
  std::unique_ptr<Daemon> daemon_;
};

}  // namespace jg::backend
