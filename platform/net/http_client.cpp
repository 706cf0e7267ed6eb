#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/core/engine.h"

namespace jg {
namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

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

}  // namespace

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool overCap = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy != nullptr) {
      curl_easy_cleanup(easy);
    }
  }
};

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  InitialiseCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    throw std::runtime_error("curl_multi_init failed");
  }
  curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, options_.maxConnectionsPerHost);
}

void HttpClient::CloseIdleConnections() {
  if (!transfers_.empty()) {
    return;  // the connection cache belongs to the multi handle, which the transfers still use
  }
  curl_multi_cleanup(Multi(multi_));
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    throw std::runtime_error("curl_multi_init failed");
  }
  curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, options_.maxConnectionsPerHost);
}

HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(easy));
  }
  transfers_.clear();
  curl_multi_cleanup(Multi(multi_));
}

HttpClient* HttpClient::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetSystem<HttpClient>() : nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  auto request = std::make_shared<HttpRequest>(std::move(url));
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  transfer->request = request;
  transfer->maxBodyBytes = options_.maxBodyBytes;
  if (transfer->easy == nullptr) {
    request->Fail("curl_easy_init failed");
    return request;
  }
  ConfigureTransfer(*transfer);
  if (curl_multi_add_handle(Multi(multi_), transfer->easy) != CURLM_OK) {
    request->Fail("curl_multi_add_handle failed");
    return request;
  }
  void* key = transfer->easy;
  transfers_.emplace(key, std::move(transfer));
  return request;
}

void HttpClient::ConfigureTransfer(Transfer& transfer) const {
  CURL* easy = transfer.easy;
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
  if (frameWaitSeconds_ > 0.0 && !transfers_.empty()) {
    WaitForActivity(frameWaitSeconds_);
  }
  Pump();
}

// Kicks off what this frame's routines asked for, so that the next frame's wait already sees answers.
void HttpClient::Present() {
  if (!transfers_.empty()) {
    Pump();
  }
}

void HttpClient::Pump() {
  if (transfers_.empty()) {
    return;
  }
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  FinishDoneTransfers();
}

void HttpClient::WaitForActivity(double seconds) {
  if (transfers_.empty()) {
    return;
  }
  curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(Milliseconds(seconds)), nullptr);
}

void HttpClient::FinishDoneTransfers() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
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
  curl_multi_remove_handle(Multi(multi_), transfer->easy);
  const auto code = static_cast<CURLcode>(result);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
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
  transfer->request->Fail(std::move(reason));
}

}  // namespace jg
