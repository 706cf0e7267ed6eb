/*
 * Starts a request through the running client, and records its end as either an answer or a
 * failure.
 */
#include "platform/net/http_request.h"

#include "platform/net/http_client.h"

namespace jg {

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  if (HttpClient* client = HttpClient::Current(); client != nullptr) {
    return client->Get(std::move(url));
  }
  auto request = std::make_shared<HttpRequest>(std::move(url));
  // The caller gets a request that is already done and failed, never a null pointer.
  request->Fail("no HTTP client is running");
  return request;
}

void HttpRequest::Answer(long status, std::string body) {
  status_ = status;
  body_ = std::move(body);
  failed_ = false;
  done_ = true;
}

void HttpRequest::Fail(std::string error) {
  error_ = std::move(error);
  body_.clear();
  failed_ = true;
  done_ = true;
}

}  // namespace jg
