#pragma once
// PostgreSQL keeps text only as valid UTF-8 without NUL, while an event's query may decode to any
// bytes. One bad event must not sink the batch it shares with others, so such bytes are stored as
// U+FFFD; every well-formed character is kept as it is.

#include <string>
#include <string_view>

namespace jg::backend {

std::string ValidUtf8(std::string_view text);

}  // namespace jg::backend
