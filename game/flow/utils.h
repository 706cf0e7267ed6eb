#pragma once
// Utils: small static helpers shared by several parts of the game.

#include <string>
#include <string_view>

namespace jg {

class Utils {
 public:
  Utils() = delete;

  // The short number format of money, prices and stats: divided by 1000 up to eight times and
  // suffixed "K", "M", "B", "Q", "x10¹⁵", "x10¹⁸", "x10²¹" or "x10²⁴", then written with at most two
  // decimals ("1.5K", "123.46K", "1000K"). Negative numbers are never divided. The decimal separator
  // is the user's (see DefaultDecimalSeparator).
  static std::string FloatToText(float number);
  static std::string FloatToText(float number, char decimalSeparator);

  // ',' for a locale name such as "de_DE.UTF-8" whose language (or territory) writes a decimal comma;
  // '.' for everything else, including "C", "POSIX", empty and unknown names.
  static char DecimalSeparatorFor(std::string_view localeName);
  // The first non-empty of LC_ALL, LC_NUMERIC and LANG; empty when none is set.
  static std::string UserLocaleName();
  // The separator of UserLocaleName(), read once per process: the locale does not change mid-game.
  static char DefaultDecimalSeparator();
};

}  // namespace jg
