#pragma once
// HttpClient: HTTP GET on libcurl's multi interface, driven from the frame loop on the main thread.
// Transfers advance when the frame polls input and again after drawing; nothing runs on a thread of
// its own. Many requests may be in flight at once.
//
// Headless runs advance time by a fixed step without sleeping, so an answer from a real server would
// arrive after however many frames the machine happened to need. In lockstep (SetLockstep(true)) the
// network moves with the frames instead: each frame first waits until every request in flight has
// finished (each bounded by its timeouts), and nothing finishes anywhere else. A request started in
// frame N is therefore done when frame N+1 begins, on any machine under any load; only the wall time
// of the wait changes.

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/net/curl_handles.h"
#include "platform/net/http_options.h"
#include "platform/net/http_request.h"

namespace jg {

class HttpClient : public EngineSystem {
 public:
  explicit HttpClient(HttpOptions options = {});
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient() override;

  // The client of the running engine, or nullptr when it has none.
  static HttpClient* Current();

  std::shared_ptr<HttpRequest> Get(std::string url);

  // Advances every transfer as far as it can go without blocking and finishes those that are done.
  void Pump();
  // Blocks until some transfer has network activity, at most this long; returns at once when idle.
  void WaitForActivity(double seconds);
  // Blocks until every request, queued ones included, has finished; each ends by its timeouts at the
  // latest.
  void FinishInFlight();
  void SetLockstep(bool lockstep) { lockstep_ = lockstep; }
  bool Lockstep() const { return lockstep_; }
  // Closes the connections kept open for reuse (transfers in flight go on). A server that is about
  // to stop then need not wait for their keep-alive time to run out.
  void CloseIdleConnections();

  // Requests not yet done: those curl is working on and those queued behind them.
  std::size_t InFlight() const { return transfers_.size() + queuedCount_; }
  const HttpOptions& Options() const { return options_; }

  void PollInput() override;
  void Present() override;

 private:
  struct Transfer;
  static std::size_t OnBodyBytes(char* data, std::size_t size, std::size_t count, void* transfer);
  void ConfigureTransfer(Transfer& transfer) const;
  void ActivateQueued();
  void Activate(std::unique_ptr<Transfer> transfer);
  void FinishDoneTransfers();
  void Finish(void* easy, int result);
  CurlEasyHandle TakeHandle();
  void GiveBack(CurlEasyHandle easy);

  HttpOptions options_;
  // Declared before the transfers: the connections they use go when it does, after them.
  CurlMultiHandle multi_;
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // handed to curl, by easy handle
  // Waiting for a free slot of their host ("scheme://host:port"), each host in request order.
  std::map<std::string, std::deque<std::unique_ptr<Transfer>>> queued_;
  std::map<std::string, std::size_t> activeByOrigin_;
  std::size_t queuedCount_ = 0;
  // Finished easy handles, reset and kept for the next requests: making a fresh one costs more
  // than the rest of a local request together.
  std::vector<CurlEasyHandle> spareHandles_;
  bool lockstep_ = false;
};

}  // namespace jg
