// The configuration document and the time answer, as a server could send them: mapped or refused,
// never a crash, and a time is believed only when it is plausible.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publishing/core/qel_config_json.h"
#include "publishing/core/server_time_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const jg::Result<jg::QelConfigJson> config = jg::JsonMapper::FromJson<jg::QelConfigJson>(body);
  if (config.Ok() == !config.Error().empty()) {
    std::abort();  // a record or a reason, never both or neither
  }
  const jg::Result<std::int64_t> time = jg::ServerTimeAnswer::Read(200, body);
  if (time.Ok() && (*time < jg::ServerTimeAnswer::kEarliest || *time >= jg::ServerTimeAnswer::kLatest)) {
    std::abort();
  }
  if (time.Ok() != time.Error().empty()) {
    std::abort();  // a time or a reason
  }
  return 0;
}
