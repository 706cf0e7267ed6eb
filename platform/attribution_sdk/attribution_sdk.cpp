/*
 * Keeps one instance per key and turns its calls into log lines and, once an output file is set,
 * JSON lines. Connect and SendEvent update the instance's own tally first, then log, then call
 * Record. The output path and its failure flag are shared by the instances of one application
 * context.
 */
#include "platform/attribution_sdk/attribution_sdk.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/date_time.h"
#include "platform/core/log.h"

namespace jg {

AttributionSdk& AttributionSdk::GetInstance(const std::string& apiKey) {
  auto& instances = State().instances;
  auto found = instances.find(apiKey);
  if (found == instances.end()) {
    // The constructor is private, so make_unique could not reach it. An empty key gets an entry
    // too, with hasKey_ false.
    found = instances.emplace(apiKey, std::unique_ptr<AttributionSdk>(new AttributionSdk(!apiKey.empty()))).first;
  }
  return *found->second;
}

void AttributionSdk::SetOutputFile(std::filesystem::path path) {
  State().outputFile = std::move(path);
  // A new path may report a failure of its own.
  State().outputFailed = false;
}

// Destroys the instances, so references from GetInstance dangle afterwards; the output file stays
// set.
void AttributionSdk::Reset() { State().instances.clear(); }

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
  Shared& shared = State();
  if (shared.outputFile.empty()) {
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
  std::ofstream out(shared.outputFile, std::ios::app);
  // With `replace`, invalid UTF-8 in an event name becomes a replacement character; the default
  // handler would throw.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out && !shared.outputFailed) {
    Log::Error("Attribution call could not be written to " + shared.outputFile.string() +
               "; further calls go to the log only");
    shared.outputFailed = true;
  }
}

}  // namespace jg
