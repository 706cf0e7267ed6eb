/*
 * Turns an event's name and parameters into JSON, logs it and, when an output path is set, appends
 * it as one line to that file. The log entry and the file line share one converted object, so they
 * carry the same parameters. The path and the error flag live in the application context's state.
 */
#include "platform/services/analytics.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace jg {
namespace {

// Floats go out in their short text form (0.9, not 0.8999999761581421).
nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        // Widening the float directly would expose its rounding error, so it is written as text
        // and parsed back as the nearest double.
        if constexpr (std::is_same_v<T, float>) {
          return std::strtod(ToText(v).c_str(), nullptr);
        } else {
          return nlohmann::ordered_json(v);
        }
      },
      value);
}

nlohmann::ordered_json ToJsonObject(const AnalyticsParameters& parameters) {
  // Starting from an explicit object makes an empty parameter list come out as {} instead of null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) {
    // A repeated name keeps its first place but takes the later value.
    object[name] = ToJson(value);
  }
  return object;
}

}  // namespace

std::string Analytics::ParametersJson(const AnalyticsParameters& parameters) { return ToJsonObject(parameters).dump(); }

AnalyticsResult Analytics::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  const nlohmann::ordered_json object = ToJsonObject(parameters);
  Log::Info("Analytics event " + std::string(name) + " " + object.dump());
  OutputFile& output = Output();
  if (!output.path.empty()) {
    std::ofstream out(output.path, std::ios::app);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(name);
    line["parameters"] = object;
    out << line.dump() << '\n';
    // A failed open also leaves the stream in a failed state, so this one test covers it. The flag
    // holds back repeated errors until SetOutputFile resets it.
    if (!out && !output.failed) {
      Log::Error("Analytics event " + std::string(name) + " could not be written to " + output.path.string() +
                 "; further events go to the log only");
      output.failed = true;
    }
  }
  return AnalyticsResult::Ok;
}

}  // namespace jg
