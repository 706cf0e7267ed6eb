#pragma once
// The query string of a request target, decoded the way browsers and the game's client encode it:
// pairs split at '&', then at the first '=', '+' read as a space and %XX as the byte it names. A '%'
// that is not followed by two hexadecimal digits stays as it is.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jg::backend {

// In the order they were sent; a name may come more than once.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

std::string DecodeUrlComponent(std::string_view text, bool plusIsSpace);
QueryParameters ParseQuery(std::string_view query);
// The first value sent for `name`, if any.
std::optional<std::string> FirstValue(const QueryParameters& parameters, std::string_view name);

// A request target split at its first '?': the decoded path and the raw query after the mark.
struct SplitTarget {
  std::string path;
  std::string rawQuery;
};
SplitTarget SplitRequestTarget(std::string_view target);

}  // namespace jg::backend
