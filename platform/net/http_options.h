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
  // Connections kept to one host at once; further requests queue inside the client. A small
  // local server serves a burst of events faster over a few reused connections than over a thousand.
  long maxConnectionsPerHost = 8;
};

}  // namespace jg
