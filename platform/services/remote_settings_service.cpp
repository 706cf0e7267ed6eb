/*
 * Plays out a settings fetch over the engine's clock and answers lookups from the supplied values.
 * The first Present starts the wait and a later one, or the same one if the latency is zero,
 * announces completion. Until then the getters return the caller's fallback.
 */
#include "platform/services/remote_settings_service.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"

namespace jg {

RemoteSettingsService::RemoteSettingsService(std::optional<Source> source) : source_(std::move(source)) {}

void RemoteSettingsService::Present() {
  const double now = Engine::Current().Clock().Time();
  if (!fetchStarted_) {
    fetchStarted_ = true;
    dueTime_ = now + (source_ ? source_->latencySeconds : 0.0);
    BeforeFetchFromServer.Raise();
  }
  // The small tolerance lets a frame that lands on the due time count despite rounding in the sum.
  if (source_ && !completed_ && now + 1e-9 >= dueTime_) {
    // Set before raising, so handlers can already read the fetched values.
    completed_ = true;
    Completed.Raise(true, true, 200);
  }
}

int RemoteSettingsService::GetInt(std::string_view key, int fallback) const {
  if (!completed_) {
    return fallback;
  }
  // Reading source_ needs no check here, because completed_ only becomes true when there is a
  // source.
  const auto it = source_->values.find(key);
  if (it == source_->values.end() || !it->is_number_integer()) {
    return fallback;
  }
  const auto value = it->get<std::int64_t>();
  // 3000000000 is above the largest 32-bit int, 2147483647, so it gives the fallback instead of a
  // wrapped number.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(value);
}

float RemoteSettingsService::GetFloat(std::string_view key, float fallback) const {
  if (!completed_) {
    return fallback;
  }
  const auto it = source_->values.find(key);
  // Integers pass as well, so a stored 2 reads as 2.0.
  if (it == source_->values.end() || !it->is_number()) {
    return fallback;
  }
  // Narrowing a double past the float range is undefined; it reads as the infinity it stands for.
  const double value = it->get<double>();
  if (std::fabs(value) > std::numeric_limits<float>::max()) {
    return value > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace jg
