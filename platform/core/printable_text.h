#pragma once
// Text from outside (a server's answer, a setting, a file name) made safe to print on one line.
//
// A newline inside an advertising id or an address would otherwise split one log entry over two
// lines, and a reader of the log could be shown a forged entry. Control characters become escapes:
// "\n", "\r", "\t", and "\xNN" for the rest (DEL included). Everything else, UTF-8 too, is kept.

#include <cstddef>
#include <string>
#include <string_view>

namespace jg {

// Appends `text` to `out` with its control characters escaped.
void AppendPrintable(std::string& out, std::string_view text);

// `text` escaped and, when longer than `maxLength` bytes, cut there with a marker that says how much
// was left out: "...[cut 52000000 bytes]". The cut never splits a UTF-8 character or an escape.
std::string PrintableText(std::string_view text, std::size_t maxLength);

}  // namespace jg
