/*
 * Turns the raw text of a request target into decoded values. SplitRequestTarget cuts off the
 * query still encoded, ParseQuery splits such a query into pairs and decodes both halves through
 * DecodeUrlComponent, and FirstValue looks a name up in the result. Splitting comes before
 * decoding, so an encoded %26 or %3D ends up inside a name or value instead of acting as a
 * separator.
 */
#include "tools/backend/query_string.h"

namespace jg::backend {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DecodeUrlComponent(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Two more characters must remain: "%4" at the end is copied as it stands, while "%41" becomes
    // 'A' (4 * 16 + 1 = 65).
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return decoded;
}

QueryParameters ParseQuery(std::string_view query) {
  QueryParameters parameters;
  while (!query.empty()) {
    const auto end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (pair.empty()) {
      continue;
    }
    const auto equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    // "flag" without a '=' gets an empty value, and "a=b=c" gets the value "b=c".
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    parameters.emplace_back(DecodeUrlComponent(name, true), DecodeUrlComponent(value, true));
  }
  return parameters;
}

std::optional<std::string> FirstValue(const QueryParameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters) {
    if (key == name) {
      return value;
    }
  }
  return std::nullopt;
}

SplitTarget SplitRequestTarget(std::string_view target) {
  const auto mark = target.find('?');
  SplitTarget split;
  // In a path a '+' is a literal plus, hence false.
  split.path = DecodeUrlComponent(target.substr(0, mark), false);
  if (mark != std::string_view::npos) {
    split.rawQuery = std::string(target.substr(mark + 1));
  }
  return split;
}

}  // namespace jg::backend
