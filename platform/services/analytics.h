#pragma once
// Analytics: the engine's custom-event call. Each event is one info entry
// "Analytics event <name> <parameters as JSON>" and one JSON line in <data-dir>/analytics.jsonl.

#include "platform/core/application_context.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace jg {

using AnalyticsValue = std::variant<int, float, bool, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class AnalyticsResult { Ok, NotInitialized };

class Analytics {
 public:
  // Where events are appended; without a file the events still go to the log.
  // A file that cannot be written is reported once; the events go on to the log.
  static void SetOutputFile(std::filesystem::path path) { Output() = {std::move(path), false}; }

  static AnalyticsResult CustomEvent(std::string_view name, const AnalyticsParameters& parameters);

  // The parameters as the JSON object that is logged and stored, in the given order.
  static std::string ParametersJson(const AnalyticsParameters& parameters);

 private:
  struct OutputFile {
    std::filesystem::path path;
    bool failed = false;  // reported once
  };
  static OutputFile& Output() { return ApplicationContext::State<OutputFile>(); }
};

}  // namespace jg
