#include "publishing/core/api_req_handler.h"

#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "platform/net/url_encoding.h"

namespace jg {

Routine ApiReqHandler::SendEventRequest(std::string getQuery) {
  const std::string endpoint = EventsEndpoint();
  std::shared_ptr<HttpRequest> request = HttpRequest::Get(endpoint + "?" + getQuery);
  co_await request->Completion();
  if (request->Failed()) {
    // The endpoint only: the query carries the player's identity and has no place in the log.
    Log::Error("Error sending event to server: " + WithoutCredentials(endpoint));
  }
  request.reset();
}

}  // namespace jg
