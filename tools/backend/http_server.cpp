/*
 * Serves HTTP through a libmicrohttpd daemon and passes each accepted request to one handler as a
 * method and a raw target. A connection gets a PendingRequest when it opens, OnRequestLine resets
 * it for every request, and Serve is then called repeatedly: first to check the head, then for
 * pieces of body, then to answer. ConnectionDeadlines is told when connections open, finish a
 * request and close. The callbacks run on the library's threads and use the handler and limits
 * owned by HttpServer, so the daemon has to stop before those are destroyed.
 */
#include "tools/backend/http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tools/backend/connection_deadlines.h"

namespace jg::backend {
namespace {

// libmicrohttpd keeps a request's line and headers in one pool per connection; beyond the limits
// checked here it needs room for the parsed headers and the answer's own.
constexpr std::size_t kPoolHeadroomBytes = 16 * 1024;
// Descriptors kept free for the store, the listening socket and whatever else shares the process.
constexpr rlim_t kReservedDescriptors = 64;

// What a connection's current request has shown so far; lives as long as the connection.
struct PendingRequest {
  std::string target;
  // Adds up the body pieces received so far, which also limits a chunked body that announces no
  // length.
  std::size_t bodyBytes = 0;
  // Tells Serve's first call for a request from the later ones.
  bool headChecked = false;
};

struct HeaderTally {
  std::size_t bytes = 0;
};

// Called by the library once per header; returning MHD_YES continues the walk. "Host: abc" counts
// as 4 + 2 + 3 + 2 = 11 bytes, and a header without a value adds nothing for it.
MHD_Result AddHeaderBytes(void* tally, MHD_ValueKind, const char* name, const char* value) {
  // Name, ": ", value and the line end, as they came.
  static_cast<HeaderTally*>(tally)->bytes += std::strlen(name) + 2 + (value != nullptr ? std::strlen(value) : 0) + 2;
  return MHD_YES;
}

std::size_t HeaderBytesOf(MHD_Connection* connection) {
  HeaderTally tally;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &AddHeaderBytes, &tally);
  return tally.bytes;
}

// A chunked body comes with Transfer-Encoding and no length, so the presence of that header is
// enough. "Content-Length: 0" announces no body.
bool AnnouncesBody(MHD_Connection* connection) {
  const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr ||
         (length != nullptr && std::strtoull(length, nullptr, 10) > 0);
}

// Yields 0 when there is no length, as with a chunked body; Serve then relies on counting the
// bytes as they arrive. A number too large to represent becomes the largest value and so exceeds
// the limit.
std::size_t AnnouncedBodyBytes(MHD_Connection* connection) {
  const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  return length != nullptr ? std::strtoull(length, nullptr, 10) : 0;
}

BackendAnswer Refusal(int status, const char* reason) { return {.status = status, .body = std::string(reason) + "\n"}; }

// An answer sent before the body has been read ends the connection: what is left of the body would
// otherwise be read as the next request.
MHD_Result Send(MHD_Connection* connection, const BackendAnswer& answer, bool closeAfter) {
  // The library sends the body after this function has returned, when the caller's temporary
  // answer is gone, hence the copy.
  MHD_Response* response =
      MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) {
    // MHD_NO makes the library close the connection, as there is no response to send.
    return MHD_NO;
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  if (closeAfter) {
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  }
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Gives up this function's reference only; a queued response is kept by the library until it has
  // been sent.
  MHD_destroy_response(response);
  return queued;
}

// The connection limit, lowered to what the process may open.
unsigned ConnectionLimit(unsigned wanted) {
  rlimit descriptors{};
  if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY) {
    return wanted;
  }
  // With 1024 descriptors, 960 are left for connections. At 128 or fewer, subtracting the reserve
  // would leave little or nothing, so half is used: 100 gives 50. The result is never above what
  // was wanted and never below 1.
  const rlim_t available = descriptors.rlim_cur > 2 * kReservedDescriptors ? descriptors.rlim_cur - kReservedDescriptors
                                                                           : descriptors.rlim_cur / 2;
  return static_cast<unsigned>(std::max<rlim_t>(1, std::min<rlim_t>(wanted, available)));
}

struct ResolvedAddress {
  sockaddr_storage address{};
  bool ipv6 = false;
};

// Turns host and port into a socket address for the daemon, taking the first result of the lookup.
// A port out of range, a failed lookup or an empty result throws the same one-line error.
ResolvedAddress Resolve(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (port < 0 || port > 65535 || getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  }
  ResolvedAddress resolved;
  // Copied out because freeaddrinfo releases the list; the length is capped by the size of the
  // storage.
  std::memcpy(&resolved.address, found->ai_addr, std::min<std::size_t>(found->ai_addrlen, sizeof resolved.address));
  resolved.ipv6 = found->ai_family == AF_INET6;
  freeaddrinfo(found);
  return resolved;
}

}  // namespace

// The running libmicrohttpd daemon and the callbacks it calls, on its own threads.
class HttpServer::Daemon {
 public:
  // Handler and limits are kept by reference, so the caller's objects must outlive this one.
  Daemon(const Handler& handler, const HttpServerLimits& limits)
      : handler_(handler), limits_(limits), deadlines_(limits.requestDeadline) {}
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  ~Daemon() {
    if (daemon_ != nullptr) {
      // Stopping waits for the library's threads and closes the open connections, which still
      // calls OnConnection. The members, deadlines_ among them, are destroyed after this body, so
      // those calls find them alive.
      MHD_stop_daemon(daemon_);
    }
  }

  // Starts the daemon and returns the port it is bound to. Throws when the address cannot be
  // resolved or the daemon cannot start.
  int Listen(const std::string& host, int port) {
    ResolvedAddress resolved = Resolve(host, port);
    const unsigned flags =
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | (resolved.ipv6 ? static_cast<unsigned>(MHD_USE_IPv6) : 0u);
    // The socket address given as an option takes the place of the port argument. The idle timeout
    // is raised to at least 1 because the library reads 0 as no timeout. The memory limit is the
    // two head limits plus the headroom, so that a head slightly over a limit still fits and Serve
    // can refuse it with the fitting status.
    daemon_ = MHD_start_daemon(
        flags, static_cast<std::uint16_t>(port), nullptr, nullptr, &Daemon::OnRequest, this, MHD_OPTION_SOCK_ADDR,
        reinterpret_cast<sockaddr*>(&resolved.address), MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits_.threads),
        MHD_OPTION_CONNECTION_LIMIT, ConnectionLimit(limits_.maxConnections), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        limits_.maxTargetBytes + limits_.maxHeaderBytes + kPoolHeadroomBytes, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(std::max<long long>(1, limits_.idleTimeout.count())), MHD_OPTION_LISTEN_BACKLOG_SIZE,
        static_cast<unsigned>(SOMAXCONN), MHD_OPTION_NOTIFY_CONNECTION, &Daemon::OnConnection, this,
        MHD_OPTION_URI_LOG_CALLBACK, &Daemon::OnRequestLine, this, MHD_OPTION_NOTIFY_COMPLETED, &Daemon::OnCompleted,
        this, MHD_OPTION_END);
    if (daemon_ == nullptr) {
      throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    // With port 0 the system picks a free port, so the daemon is asked for the real one.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    return info != nullptr ? info->port : port;
  }

 private:
  // Creates the PendingRequest when a connection starts and deletes it when the connection closes.
  // One object serves all requests of a kept-alive connection.
  static void OnConnection(void* self, MHD_Connection* connection, void** context,
                           MHD_ConnectionNotificationCode code) {
    auto& daemon = *static_cast<Daemon*>(self);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      *context = new PendingRequest();
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (info != nullptr) {
        daemon.deadlines_.Opened(connection, info->connect_fd);
      }
    } else {
      daemon.deadlines_.Closed(connection);
      delete static_cast<PendingRequest*>(*context);
      *context = nullptr;
    }
  }

  // The raw target, before libmicrohttpd decodes and splits it; the routes read the query themselves.
  static void* OnRequestLine(void*, const char* target, MHD_Connection* connection) {
    // The socket context is the pointer OnConnection stored. What this callback returns becomes
    // the initial context of OnRequest, which is how Serve gets to the same object.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* pending = static_cast<PendingRequest*>(info != nullptr ? info->socket_context : nullptr);
    if (pending != nullptr) {
      *pending = PendingRequest{.target = target};
    }
    return pending;
  }

  // Runs at the end of a request, after which the connection may stay open for another. The
  // PendingRequest is therefore not freed here.
  static void OnCompleted(void* self, MHD_Connection* connection, void**, MHD_RequestTerminationCode) {
    static_cast<Daemon*>(self)->deadlines_.Answered(connection);
  }

  static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char*, const char* method, const char*,
                              const char*, std::size_t* uploadBytes, void** context) {
    auto* pending = static_cast<PendingRequest*>(*context);
    if (pending == nullptr) {
      return MHD_NO;
    }
    return static_cast<Daemon*>(self)->Serve(connection, method, *uploadBytes, *pending);
  }

  // Handles one call of the library for a request. The first call sees the head alone and may
  // refuse it, calls with upload bytes count and discard them, and the call without bytes after
  // that sends the answer.
  MHD_Result Serve(MHD_Connection* connection, const char* method, std::size_t& uploadBytes, PendingRequest& pending) {
    if (!pending.headChecked) {
      pending.headChecked = true;
      if (pending.target.size() > limits_.maxTargetBytes) {
        return Send(connection, Refusal(MHD_HTTP_URI_TOO_LONG, "request target too long"), true);
      }
      if (HeaderBytesOf(connection) > limits_.maxHeaderBytes) {
        return Send(connection, Refusal(MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "request headers too large"), true);
      }
      // Only GET has a use for the body, and no route reads one: anything else is answered now.
      if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0) {
        return Send(connection, Handle(method, pending), AnnouncesBody(connection));
      }
      // Refuses an announced size before any of the body is accepted; a body without an announced
      // size passes here and is limited below.
      if (AnnouncedBodyBytes(connection) > limits_.maxBodyBytes) {
        return Send(connection, Refusal(MHD_HTTP_CONTENT_TOO_LARGE, "request body too large"), true);
      }
      // Returning without a queued response tells the library to go on reading and call again,
      // even when there is no body.
      return MHD_YES;
    }
    if (uploadBytes > 0) {
      pending.bodyBytes += uploadBytes;
      // Zero reports the bytes as consumed; otherwise the library would offer them again.
      uploadBytes = 0;
      // The total is checked, not the piece: with a limit of 1000, two pieces of 600 are refused
      // at the second, when the sum is 1200.
      if (pending.bodyBytes > limits_.maxBodyBytes) {
        return Send(connection, Refusal(MHD_HTTP_CONTENT_TOO_LARGE, "request body too large"), true);
      }
      return MHD_YES;
    }
    // The body has been read to its end here, so the connection can stay open for the next
    // request.
    return Send(connection, Handle(method, pending), false);
  }

  // Turns a std::exception from the handler into a 500 answer with its message, because an
  // exception must not travel through the C library that called in.
  BackendAnswer Handle(const char* method, const PendingRequest& pending) const {
    try {
      return handler_(BackendRequest{.method = method, .target = pending.target});
    } catch (const std::exception& error) {
      return Refusal(MHD_HTTP_INTERNAL_SERVER_ERROR, error.what());
    }
  }

  // These refer to the members of the owning HttpServer, not to copies.
  const Handler& handler_;
  const HttpServerLimits& limits_;
  ConnectionDeadlines deadlines_;
  MHD_Daemon* daemon_ = nullptr;
};

HttpServer::HttpServer(Handler handler, HttpServerLimits limits) : handler_(std::move(handler)), limits_(limits) {}

// Stops the threads while handler_ and limits_ still exist.
HttpServer::~HttpServer() { Stop(); }

// The new daemon is stored only once it listens. If Listen throws, daemon_ keeps its former value,
// and IsServing answers as before.
int HttpServer::Start(const std::string& host, int port) {
  auto daemon = std::make_unique<Daemon>(handler_, limits_);
  const int bound = daemon->Listen(host, port);
  daemon_ = std::move(daemon);
  return bound;
}

// Destroying the Daemon stops the library's threads; without a daemon the call does nothing, so it
// may be repeated.
void HttpServer::Stop() { daemon_.reset(); }

bool HttpServer::IsServing() const { return daemon_ != nullptr; }

}  // namespace jg::backend
