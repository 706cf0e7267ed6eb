#pragma once
// SHA-256, for identifiers that must not reveal what they were made from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jg {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::string Sha256Hex(std::string_view data);

}  // namespace jg
