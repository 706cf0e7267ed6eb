#pragma once
// Utils: small static helpers shared by several parts of the game.

#include <string>
#include <string_view>

#include "platform/core/vector.h"

namespace jg {

class Utils {
 public:
  Utils() = delete;

  // True when a and b differ by strictly less than the tolerance.
  static bool Approximation(float a, float b, float tolerance);
  // The world position of the screen's top-right corner as the main camera sees it; with the camera
  // on x = 0 its x is the half-width of the playing field.
  static Vector3 StageWorldDimensions();
  // Whether the pointer is over a UI button or UI text; false in a scene without an event system.
  static bool IsPointerOverButtonObject();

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
