#include "platform/attribution_sdk/attribution_sdk.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/date_time.h"
#include "platform/core/log.h"

namespace jg {

std::map<std::string, std::unique_ptr<AttributionSdk>, std::less<>>& AttributionSdk::Instances() {
  static std::map<std::string, std::unique_ptr<AttributionSdk>, std::less<>> instances;
  return instances;
}

AttributionSdk& AttributionSdk::GetInstance(const std::string& apiKey) {
  auto& instances = Instances();
  auto found = instances.find(apiKey);
  if (found == instances.end()) {
    found = instances.emplace(apiKey, std::unique_ptr<AttributionSdk>(new AttributionSdk(!apiKey.empty()))).first;
  }
  return *found->second;
}

void AttributionSdk::SetOutputFile(std::filesystem::path path) {
  outputFile_ = std::move(path);
  outputFailed_ = false;
}

void AttributionSdk::Reset() { Instances().clear(); }

void AttributionSdk::Connect() {
  ++connectCount_;
  Log::Info("Attribution connect");
  Record("connect", {});
}

void AttributionSdk::SendEvent(std::string_view eventName) {
  sentEvents_.emplace_back(eventName);
  Log::Info("Attribution event " + std::string(eventName));
  Record("event", eventName);
}

void AttributionSdk::Record(std::string_view call, std::string_view eventName) const {
  if (outputFile_.empty()) {
    return;
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time_utc"] = DateTime::UtcNow().Format();
  line["call"] = std::string(call);
  if (call == "event") {
    line["name"] = std::string(eventName);
  } else {
    line["api_key_set"] = hasKey_;
  }
  std::ofstream out(outputFile_, std::ios::app);
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out && !outputFailed_) {
    Log::Error("Attribution call could not be written to " + outputFile_.string() +
               "; further calls go to the log only");
    outputFailed_ = true;
  }
}

}  // namespace jg
