#include "platform/net/url_encoding.h"

#include <algorithm>

namespace jg {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AppendQueryComponent(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t start = 0;  // the run of unreserved bytes not yet copied
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (IsUnreserved(byte)) {
      continue;
    }
    out.append(value.data() + start, i - start);
    const char escape[3] = {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
    out.append(escape, 3);
    start = i + 1;
  }
  out.append(value.data() + start, value.size() - start);
}

std::string EscapeQueryComponent(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  AppendQueryComponent(escaped, value);
  return escaped;
}

std::string WithoutCredentials(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) {
    return std::string(url);
  }
  const std::size_t authority = scheme + 3;
  // By the rules the user name and password end at the last '@' before the first '/', '?' or '#'.
  // But a password typed without escaping may hold any of those, '@' included, so once the host
  // part shows a user name (an '@') or a password (a ':'), everything up to the address's last '@'
  // is hidden. A port with an '@' later in the path hides more than needed, never less.
  const std::size_t hostEnd = std::min(url.find_first_of("/?#", authority), url.size());
  const std::string_view host = url.substr(authority, hostEnd - authority);
  if (host.find_first_of("@:") == std::string_view::npos) {
    return std::string(url);
  }
  const std::size_t at = url.rfind('@');
  if (at == std::string_view::npos || at < authority) {
    return std::string(url);
  }
  return std::string(url.substr(0, authority)) + "<secret>" + std::string(url.substr(at));
}

std::string UnescapeQueryComponent(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        plain += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace jg
