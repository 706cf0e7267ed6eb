#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/core/engine.h"

namespace jg {
namespace {

constexpr std::size_t kMaxSpareHandles = 16;

long Milliseconds(double seconds) {
  if (!(seconds > 0.0)) {
    return 0;
  }
  return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86'400'000.0));
}

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlMultiHandle NewMulti(long maxConnectionsPerHost) {
  CurlMultiHandle multi(curl_multi_init());
  if (multi == nullptr) {
    throw std::runtime_error("curl_multi_init failed");
  }
  curl_multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, maxConnectionsPerHost);
  return multi;
}

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextFree {
  void operator()(char* text) const { curl_free(text); }
};

// One part of a parsed URL; empty when the URL has no such part.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* raw = nullptr;
  const bool found = curl_url_get(url, part, &raw, flags) == CURLUE_OK;
  const std::unique_ptr<char, CurlTextFree> text(raw);
  return found && text != nullptr ? std::string(text.get()) : std::string();
}

// "scheme://host:port" of a URL, the unit the connection limit counts; empty when it does not parse
// (such a request fails as soon as curl gets it).
std::string OriginOf(const std::string& url) {
  const std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
  if (parsed == nullptr || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return {};
  }
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
  const std::string port = UrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (scheme.empty() || host.empty() || port.empty()) {
    return {};
  }
  return scheme + "://" + host + ":" + port;
}

}  // namespace

struct HttpClient::Transfer {
  std::string origin;
  std::shared_ptr<HttpRequest> request;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool overCap = false;
  char error[CURL_ERROR_SIZE] = {};
  // Taken from the client's spares while the transfer runs. Last, so that it goes first: the buffers
  // it was told to write into outlive it.
  CurlEasyHandle easy;
};

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  InitialiseCurlOnce();
  multi_ = NewMulti(options_.maxConnectionsPerHost);
}

void HttpClient::CloseIdleConnections() {
  if (InFlight() > 0) {
    return;  // the connection cache belongs to the multi handle, which the transfers still use
  }
  multi_.reset();
  multi_ = NewMulti(options_.maxConnectionsPerHost);
}

// A handle still in the multi must leave it before it is cleaned up; the members then go by
// themselves, the multi handle last.
HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(multi_.get(), easy);
  }
}

HttpClient* HttpClient::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetSystem<HttpClient>() : nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  auto request = std::make_shared<HttpRequest>(std::move(url));
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = options_.maxBodyBytes;
  transfer->origin = OriginOf(transfer->request->Url());
  queued_[transfer->origin].push_back(std::move(transfer));
  ++queuedCount_;
  ActivateQueued();
  return request;
}

void HttpClient::ActivateQueued() {
  const auto limit = static_cast<std::size_t>(std::max(1L, options_.maxConnectionsPerHost));
  for (auto host = queued_.begin(); host != queued_.end();) {
    std::deque<std::unique_ptr<Transfer>>& waiting = host->second;
    while (!waiting.empty() && activeByOrigin_[host->first] < limit) {
      std::unique_ptr<Transfer> next = std::move(waiting.front());
      waiting.pop_front();
      --queuedCount_;
      Activate(std::move(next));
    }
    host = waiting.empty() ? queued_.erase(host) : std::next(host);
  }
}

CurlEasyHandle HttpClient::TakeHandle() {
  if (spareHandles_.empty()) {
    return CurlEasyHandle(curl_easy_init());
  }
  CurlEasyHandle easy = std::move(spareHandles_.back());
  spareHandles_.pop_back();
  return easy;
}

void HttpClient::GiveBack(CurlEasyHandle easy) {
  if (spareHandles_.size() >= kMaxSpareHandles) {
    return;  // cleaned up on leaving
  }
  // Forgets every option (and the error buffer and body of the last transfer), keeps the buffers.
  curl_easy_reset(easy.get());
  spareHandles_.push_back(std::move(easy));
}

void HttpClient::Activate(std::unique_ptr<Transfer> transfer) {
  transfer->easy = TakeHandle();
  if (transfer->easy == nullptr) {
    transfer->request->Fail("curl_easy_init failed");
    return;
  }
  ConfigureTransfer(*transfer);
  if (const CURLMcode added = curl_multi_add_handle(multi_.get(), transfer->easy.get()); added != CURLM_OK) {
    GiveBack(std::move(transfer->easy));
    transfer->request->Fail(std::string("curl_multi_add_handle failed: ") + curl_multi_strerror(added));
    return;
  }
  ++activeByOrigin_[transfer->origin];
  void* key = transfer->easy.get();
  transfers_.emplace(key, std::move(transfer));
}

void HttpClient::ConfigureTransfer(Transfer& transfer) const {
  CURL* easy = transfer.easy.get();
  curl_easy_setopt(easy, CURLOPT_URL, transfer.request->Url().c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Only the web: a redirect must never lead to file://, ftp:// or anything else curl speaks.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options_.timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
  // Signals would reach the game's own handlers; the multi interface never needs them.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnBodyBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  // A server that announces more than the cap is refused before it sends anything.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
}

std::size_t HttpClient::OnBodyBytes(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& transfer = *static_cast<Transfer*>(userData);
  const std::size_t bytes = size * count;
  if (bytes > transfer.maxBodyBytes - transfer.body.size()) {
    transfer.overCap = true;
    return 0;  // curl ends the transfer with a write error; the bytes so far are dropped
  }
  transfer.body.append(data, bytes);
  return bytes;
}

void HttpClient::PollInput() {
  if (lockstep_) {
    FinishInFlight();
  } else {
    Pump();
  }
}

// Kicks off what this frame's routines asked for, so that the next frame already sees answers. In
// lockstep a request finishes only at the start of a frame, never in the middle of one.
void HttpClient::Present() {
  if (!lockstep_ && InFlight() > 0) {
    Pump();
  }
}

void HttpClient::FinishInFlight() {
  Pump();
  while (InFlight() > 0) {
    // A long poll costs nothing: it returns as soon as a socket has something, and curl's own
    // timeouts wake it in time for them.
    WaitForActivity(1.0);
    Pump();
  }
}

void HttpClient::Pump() {
  ActivateQueued();
  if (transfers_.empty()) {
    return;
  }
  int running = 0;
  curl_multi_perform(multi_.get(), &running);
  FinishDoneTransfers();
  if (!queued_.empty()) {
    ActivateQueued();
    // The newcomers get their first step now instead of a frame later.
    curl_multi_perform(multi_.get(), &running);
    FinishDoneTransfers();
  }
}

void HttpClient::WaitForActivity(double seconds) {
  if (transfers_.empty()) {
    return;
  }
  curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(Milliseconds(seconds)), nullptr);
}

void HttpClient::FinishDoneTransfers() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) {
      Finish(message->easy_handle, static_cast<int>(message->data.result));
    }
  }
}

void HttpClient::Finish(void* easy, int result) {
  const auto found = transfers_.find(easy);
  if (found == transfers_.end()) {
    return;
  }
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  if (const auto active = activeByOrigin_.find(transfer->origin);
      active != activeByOrigin_.end() && --active->second == 0) {
    activeByOrigin_.erase(active);
  }
  curl_multi_remove_handle(multi_.get(), transfer->easy.get());
  const auto code = static_cast<CURLcode>(result);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    GiveBack(std::move(transfer->easy));
    transfer->request->Answer(status, std::move(transfer->body));
    return;
  }
  std::string reason;
  if (transfer->overCap || code == CURLE_FILESIZE_EXCEEDED) {
    reason = "body over " + std::to_string(options_.maxBodyBytes) + " bytes";
  } else if (transfer->error[0] != '\0') {
    reason = transfer->error;
  } else {
    reason = curl_easy_strerror(code);
  }
  GiveBack(std::move(transfer->easy));
  transfer->request->Fail(std::move(reason));
}

}  // namespace jg
