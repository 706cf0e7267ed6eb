/*
 * Turns a status and a body into seconds or a refusal, through checks ordered so that each makes
 * the next step valid. The status comes first, so an error page is not parsed; the object test
 * precedes the key lookup, and the integer test precedes the conversion and the range check.
 */
#include "publishing/core/server_time_answer.h"

#include <cstdint>

#include "platform/core/json_mapper.h"

namespace jg {
namespace {

Failure<std::string> Refused(std::string problem) { return {std::move(problem)}; }

}  // namespace

Result<std::int64_t> ServerTimeAnswer::Read(long status, std::string_view body) {
  if (status < 200 || status > 299) {
    return Refused("The time service answered with status " + std::to_string(status) + "; no server time");
  }
  nlohmann::json document;
  try {
    // Malformed text makes the parser throw; the catch turns that into a refusal, so callers
    // handle a single kind of failure.
    document = JsonMapper::ParseDocument(body);
  } catch (const nlohmann::json::exception& error) {
    return Refused(std::string("Error parsing conf json ") + error.what());
  }
  if (!document.is_object()) {
    return Refused("The time service's answer is not a JSON object; no server time");
  }
  const auto found = document.find("unixtime");
  if (found == document.end()) {
    return Refused("The time service's answer has no unixtime; no server time");
  }
  // A fraction, a string or a number past 64 bits is not a time the service would send.
  if (!found->is_number_integer() ||
      (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
    return Refused("The time service's unixtime is not an integer number of seconds; no server time");
  }
  const auto seconds = found->get<std::int64_t>();
  // The range is half open: 1577836800 and 4291747199 pass, while 0 and 4291747200 are refused.
  if (seconds < kEarliest || seconds >= kLatest) {
    return Refused("The time service's unixtime " + std::to_string(seconds) +
                   " is not between 2020 and 2106; no server time");
  }
  return seconds;
}

}  // namespace jg
