/*
 * Turns a number into short text and picks the decimal separator for it. FloatToText scales the
 * number with ToShortForm, rounds the scaled value on decimal digits and lets PatternText lay
 * those digits out, then adds the suffix chosen by the division count. The separator comes from
 * the locale name in the environment: the name is normalised, looked up among the territory
 * exceptions and then by language alone.
 */
#include "game/flow/utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/number_text.h"

namespace jg {
namespace {

constexpr float kThousand = 1000.0f;
// Indexed by the number of divisions by 1000, so the order matters, and the table's length caps
// the divisions at eight.
constexpr auto kSuffixes = std::to_array<std::string_view>({
    "",
    "K",
    "M",
    "B",
    "Q",
    "x10\u00B9\u2075",
    "x10\u00B9\u2078",
    "x10\u00B2\u00B9",
    "x10\u00B2\u2074",
});
// The platform's float formatting keeps 7 significant digits before it applies a pattern.
constexpr int kFloatSignificantDigits = 7;
constexpr int kShownDecimals = 2;

// Languages that write a decimal comma, as the C library's locales do.
constexpr auto kDecimalCommaLanguages = std::to_array<std::string_view>({
    "ab", "agr", "an", "ast", "ayc", "az",  "be",  "bg", "br", "bs", "ca",  "ce",  "crh", "cs",  "csb", "cv",  "da",
    "de", "dsb", "el", "eo",  "es",  "et",  "eu",  "ff", "fi", "fo", "fr",  "fur", "fy",  "gl",  "hr",  "hsb", "ht",
    "hu", "ia",  "id", "is",  "it",  "ka",  "kab", "kk", "kl", "ku", "ky",  "lb",  "li",  "lij", "ln",  "lt",  "lv",
    "mg", "mhr", "mk", "mn",  "nb",  "nds", "nl",  "nn", "no", "oc", "os",  "pap", "pl",  "pt",  "quz", "ro",  "ru",
    "rw", "sah", "sc", "se",  "sgs", "sk",  "sl",  "sq", "sr", "sv", "szl", "tg",  "tr",  "tt",  "uk",  "vi",
});

// Territories that write their number the other way from their language.
struct TerritoryException {
  std::string_view languageAndTerritory;
  char separator;
};
// Keys must be in the form LanguageAndTerritory produces, lower case with an underscore, or they
// will not match.
constexpr auto kTerritoryExceptions = std::to_array<TerritoryException>({
    {"az_ir", '.'},
    {"de_ch", '.'},
    {"de_li", '.'},
    {"es_do", '.'},
    {"es_gt", '.'},
    {"es_hn", '.'},
    {"es_mx", '.'},
    {"es_ni", '.'},
    {"es_pa", '.'},
    {"es_pr", '.'},
    {"es_sv", '.'},
    {"es_us", '.'},
    {"fr_ch", '.'},
    {"it_ch", '.'},
    {"en_dk", ','},
});

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// "de_CH.UTF-8@euro" -> "de_ch"; "pt-BR" -> "pt_br"; "fr" -> "fr".
std::string LanguageAndTerritory(std::string_view localeName) {
  // Without a dot or an at sign the search gives npos, and substr then keeps the whole name.
  std::string name = LowerCase(localeName.substr(0, localeName.find_first_of(".@")));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

std::string_view LanguageOf(std::string_view languageAndTerritory) {
  return languageAndTerritory.substr(0, languageAndTerritory.find('_'));
}

struct ShortForm {
  float mantissa;
  std::size_t divisions;
};

// Divided in float arithmetic before any rounding, so 999999 stays below the "M" range and shows 1000K.
ShortForm ToShortForm(float number) {
  ShortForm form{number, 0};
  // 1500000 becomes 1500 and then 1.5 after two divisions, hence "M". A negative number fails the
  // comparison at once. At the last suffix the loop stops even if the mantissa is still 1000 or
  // more.
  while (form.divisions < kSuffixes.size() - 1 && form.mantissa >= kThousand) {
    form.mantissa /= kThousand;
    ++form.divisions;
  }
  return form;
}

// The pattern "0.##" applied to digits already rounded to two decimals.
std::string PatternText(const DecimalDigits& number, char decimalSeparator) {
  if (number.IsZero()) {
    return "0";  // no "-0" for a tiny negative number
  }
  const std::string_view digits = number.digits;
  const auto integerDigits = static_cast<std::size_t>(std::max(number.pointPosition, 0));
  std::string integerPart(digits.substr(0, std::min(integerDigits, digits.size())));
  // Pads when the digits end before the point: "1" with position 4 becomes 1000.
  integerPart.append(integerDigits - integerPart.size(), '0');
  std::string fraction(static_cast<std::size_t>(std::max(-number.pointPosition, 0)), '0');
  if (integerDigits < digits.size()) {
    fraction += digits.substr(integerDigits);
  }
  // Decimals are optional in the pattern, so 1.50 shows as 1.5 and 2.00 as 2 without a separator.
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string text = number.negative ? "-" : "";
  text += integerPart.empty() ? "0" : integerPart;
  if (!fraction.empty()) {
    text += decimalSeparator;
    text += fraction;
  }
  return text;
}

}  // namespace

std::string Utils::FloatToText(float number) { return FloatToText(number, DefaultDecimalSeparator()); }

std::string Utils::FloatToText(float number, char decimalSeparator) {
  // Infinity and NaN have no decimal digits to lay out, so they take the plain text form without a
  // suffix.
  if (!std::isfinite(number)) {
    return ToText(number);
  }
  const ShortForm form = ToShortForm(number);
  // The order of the roundings shows in the result: 1.005f is really 1.00499999523, which seven
  // digits turn into 1.005, so the second rounding sees a tie and not a value below it.
  const DecimalDigits shown = DecimalDigits::Exact(form.mantissa)
                                  .RoundedToSignificant(kFloatSignificantDigits)
                                  .RoundedToDecimals(kShownDecimals);
  return PatternText(shown, decimalSeparator) + std::string(kSuffixes[form.divisions]);
}

char Utils::DecimalSeparatorFor(std::string_view localeName) {
  const std::string languageAndTerritory = LanguageAndTerritory(localeName);
  // Exceptions go first, because "de_ch" would otherwise take the comma of "de".
  for (const TerritoryException& exception : kTerritoryExceptions) {
    if (exception.languageAndTerritory == languageAndTerritory) {
      return exception.separator;
    }
  }
  const std::string_view language = LanguageOf(languageAndTerritory);
  const bool comma =
      std::find(kDecimalCommaLanguages.begin(), kDecimalCommaLanguages.end(), language) != kDecimalCommaLanguages.end();
  return comma ? ',' : '.';
}

std::string Utils::UserLocaleName() {
  // LC_ALL overrides the others and LANG is the last resort; an empty value counts as unset.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

char Utils::DefaultDecimalSeparator() {
  static const char separator = DecimalSeparatorFor(UserLocaleName());
  return separator;
}

}  // namespace jg
