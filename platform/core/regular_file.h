#pragma once
// Reading a whole file the game was pointed at (settings, an input script) without trusting it.
//
// Only a regular file is read, and only up to a cap: /dev/zero would otherwise fill the memory, a
// FIFO would block the start for ever, and a folder reads as an empty file on Linux. The file is
// opened without blocking and checked on the open descriptor, so what is checked is what is read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/result.h"

namespace jg {

// The whole file, or why it was refused as the end of a sentence: "is not a regular file".
Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// "1 MiB", "256 MiB", "4096 bytes": a cap as the messages name it.
std::string DescribeByteCount(std::size_t bytes);

}  // namespace jg
