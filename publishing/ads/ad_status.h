#pragma once
// AdStatus: where an ad unit stands. Only Idle and Ready are ever assigned; the others are kept
// for the wire, whose show events carry the status name.

#include <cstdint>
#include <string_view>

namespace jg {

enum class AdStatus : std::int32_t { Idle = 0, Loading = 1, Ready = 2, Showing = 3, Failed = 4 };

constexpr std::string_view AdStatusName(AdStatus status) {
  switch (status) {
    case AdStatus::Idle: return "Idle";
    case AdStatus::Loading: return "Loading";
    case AdStatus::Ready: return "Ready";
    case AdStatus::Showing: return "Showing";
    case AdStatus::Failed: return "Failed";
  }
  return "Idle";
}

}  // namespace jg
