#pragma once
// Percent-encoding of a URL query component. Only the RFC 3986 unreserved characters (letters,
// digits, "-", ".", "_", "~") pass unchanged; every other byte, UTF-8 ones included, becomes %XX.
// So a value can never add, end or rename a key: "a&b=c d" becomes "a%26b%3Dc%20d".

#include <string>
#include <string_view>

namespace jg {

std::string EscapeQueryComponent(std::string_view value);
// The same, appended to `out`; builds a whole query without a string per value.
void AppendQueryComponent(std::string& out, std::string_view value);

// The address with any user name and password before its host replaced by "<secret>", for the log:
// "http://me:pw@host/x" becomes "http://<secret>@host/x"; an address without them is returned as is.
// A password may hold '/', '?', '#' and '@' unescaped: "http://me:p/w?#@host" hides "me:p/w?#" too.
std::string WithoutCredentials(std::string_view url);

// The inverse, for servers and tests; "+" stays "+", a broken escape is kept as it stands.
std::string UnescapeQueryComponent(std::string_view text);

}  // namespace jg
