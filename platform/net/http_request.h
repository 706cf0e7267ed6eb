#pragma once
// HttpRequest: one HTTP GET and, once it is done, its answer. A routine awaits it:
//
//   const auto request = HttpRequest::Get(url);
//   co_await request->Completion();
//   if (request->Failed()) { ... request->Error() ... } else { ... request->Body() ... }
//
// Failed() means the network let us down (no connection, name lookup, refused, timeout, TLS, a body
// over the cap): there is no answer. Any HTTP status that came with a body is an answer, 500 included;
// reading the status is the caller's business.

#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace jg {

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  // Starts a GET through the running engine's HTTP client. Without one the request fails at once.
  static std::shared_ptr<HttpRequest> Get(std::string url);

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return done_ && failed_; }
  long Status() const { return status_; }
  const std::string& Body() const { return body_; }
  // The reason of a network failure, as curl words it; empty for an answer.
  const std::string& Error() const { return error_; }

  // An awaitable that resumes the routine once the request is done; it keeps the request alive.
  auto Completion() const {
    return WaitUntil{[self = shared_from_this()] { return self->IsDone(); }};
  }

  // Called by the client when the transfer ends.
  void Answer(long status, std::string body);
  void Fail(std::string error);

 private:
  std::string url_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace jg
