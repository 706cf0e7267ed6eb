#pragma once
// AttributionSdk: the install-attribution SDK as the game sees it: an instance per API key, connect,
// and named events. This build keeps the calls on the machine: each is one info line in the log
// ("Attribution connect", "Attribution event <name>") and one JSON line in <data-dir>/attribution.jsonl.
// The API key is a secret and appears in neither; the line only says whether one was set.

#include "platform/core/application_context.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jg {

class AttributionSdk {
 public:
  // The instance for this key; asking again with the same key gives the same instance.
  static AttributionSdk& GetInstance(const std::string& apiKey);
  // Where the calls are appended; without a file they still go to the log.
  static void SetOutputFile(std::filesystem::path path);
  // Forgets every instance; a new application context starts without any as well.
  static void Reset();

  void Connect();
  void SendEvent(std::string_view eventName);

  int ConnectCount() const { return connectCount_; }
  const std::vector<std::string>& SentEvents() const { return sentEvents_; }

 private:
  explicit AttributionSdk(bool hasKey) : hasKey_(hasKey) {}
  void Record(std::string_view call, std::string_view eventName) const;

  // The instances and where their calls go, per application context.
  struct Shared {
    std::map<std::string, std::unique_ptr<AttributionSdk>, std::less<>> instances;
    std::filesystem::path outputFile;
    bool outputFailed = false;  // reported once
  };
  static Shared& State() { return ApplicationContext::State<Shared>(); }

  bool hasKey_ = false;
  int connectCount_ = 0;
  std::vector<std::string> sentEvents_;
};

}  // namespace jg
