#pragma once
// What every request of the HTTP client is allowed: how long it may take, how much it may bring back,
// where it may be sent on to, and how it introduces itself.

#include <cstddef>
#include <string>

namespace jg {

struct HttpOptions {
  double connectTimeoutSeconds = 5.0;
  double timeoutSeconds = 15.0;
  std::size_t maxBodyBytes = 1024 * 1024;
  long maxRedirects = 3;
  std::string userAgent = "jellyglide";
  // Connections to one host at once, and as many of its transfers handed to curl; the host's further
  // requests wait in the client's own queue, in order, at next to no cost per frame (curl's work per
  // pump grows with the handles it holds). Their timeouts count from the moment they are handed over.
  // A small local server serves a burst of events faster over a few reused connections than over a
  // thousand, and a server at its connection limit leaves the rest waiting in its listen queue.
  long maxConnectionsPerHost = 4;
};

}  // namespace jg
