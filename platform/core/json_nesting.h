#pragma once
// How deeply a JSON text nests its arrays and objects, found without parsing it.
//
// Every document the game reads comes from a file or a server it does not control. Parsing is
// iterative, but copying, printing and mapping a parsed document recurse once per level, so a text
// of a hundred thousand '[' would overflow the stack long after the parse itself succeeded. Readers
// check the nesting first and refuse anything deeper than kMaxJsonNesting.

#include <cstddef>
#include <string_view>

namespace jg {

// Deeper than any document of ours by far; shallow enough for every recursive walk.
inline constexpr int kMaxJsonNesting = 64;

// True when no array or object in `text` is nested more than `maxDepth` levels deep. Brackets inside
// strings do not count; a text that is not JSON at all is left for the parser to refuse.
bool JsonNestsWithin(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace jg
