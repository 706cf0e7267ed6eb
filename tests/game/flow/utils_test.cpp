/*
 * Covers the short number text and the choice of decimal separator behind it. The formatting tests
 * pass a separator explicitly, except for one that relies on the user's locale. The locale tests
 * first map names to separators, then check which environment variable supplies the name. That
 * last test changes the process environment, which a scoped helper saves and restores.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "game/flow/utils.h"

namespace jg {
namespace {

TEST(FloatToTextTest, ShortNumberFormat) {
  // The suffix is chosen before rounding, so 999999 becomes 999.999 thousand and then "1000K", not
  // "1M". In the same way 999.995 gives "1000" without a suffix. Negative numbers are rounded but
  // not shortened, and one that rounds to zero loses its minus sign. Beyond the last unit the
  // leading number simply grows, as in "1000x10²⁴".
  const struct {
    float number;
    const char* text;
  } cases[] = {
      {0.0f, "0"},          {80.0f, "80"},         {12.5f, "12.5"},        {999.994f, "999.99"},
      {999.995f, "1000"},                        // 999.99499... is 999.9950 at 7 digits
      {1000.0f, "1K"},      {1005.0f, "1.01K"},  // 1.00499... is 1.005000 at 7 digits
      {1500.0f, "1.5K"},    {2345.0f, "2.35K"},    {123456.0f, "123.46K"}, {999999.0f, "1000K"},
      {1000000.0f, "1M"},   {1234567.0f, "1.23M"}, {999999999.0f, "1B"},   {1e12f, "1Q"},
      {1e15f, "1x10¹⁵"},    {1e18f, "1x10¹⁸"},     {1e21f, "1x10²¹"},      {1e24f, "1x10²⁴"},
      {1e27f, "1000x10²⁴"}, {-1500.0f, "-1500"},   {-12.345f, "-12.35"},   {0.125f, "0.13"},
      {0.05f, "0.05"},      {0.004f, "0"},         {-0.004f, "0"},         {-0.0f, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::FloatToText(c.number, '.'), c.text) << "number " << static_cast<double>(c.number);
  }
}

TEST(FloatToTextTest, CommaSeparator) {
  const struct {
    float number;
    const char* text;
  } cases[] = {{1500.0f, "1,5K"}, {12.5f, "12,5"}, {80.0f, "80"}, {123456.0f, "123,46K"}, {0.125f, "0,13"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::FloatToText(c.number, ','), c.text);
  }
}

TEST(FloatToTextTest, NonFiniteNumbersUseThePlatformWords) {
  EXPECT_EQ(Utils::FloatToText(std::numeric_limits<float>::quiet_NaN(), '.'), "NaN");
  EXPECT_EQ(Utils::FloatToText(std::numeric_limits<float>::infinity(), '.'), "Infinity");
  EXPECT_EQ(Utils::FloatToText(-std::numeric_limits<float>::infinity(), '.'), "-Infinity");
}

TEST(FloatToTextTest, WithoutSeparatorUsesTheUsersOne) {
  const char separator = Utils::DefaultDecimalSeparator();
  EXPECT_EQ(separator, Utils::DecimalSeparatorFor(Utils::UserLocaleName()));
  // The expected text is built from the separator because it depends on the machine that runs the
  // test.
  EXPECT_EQ(Utils::FloatToText(1500.0f), std::string("1") + separator + "5K");
}

TEST(DecimalSeparatorTest, FollowsTheLocalesLanguageAndTerritory) {
  // The territory can overrule the language in both directions: "de" alone means a comma but de_CH
  // a point, while en_DK takes a comma. Letter case, a dash for the underscore, and endings such
  // as ".UTF-8" or "@euro" make no difference, and unknown or empty names fall back to the point.
  const struct {
    const char* locale;
    char separator;
  } cases[] = {
      {"de_DE.UTF-8", ','},
      {"fr_FR", ','},
      {"es_ES@euro", ','},
      {"it", ','},
      {"nl_NL.UTF-8", ','},
      {"pt_BR.UTF-8", ','},
      {"ru_RU", ','},
      {"pl_PL", ','},
      {"tr_TR.UTF-8", ','},
      {"sv_SE", ','},
      {"da_DK", ','},
      {"fi_FI", ','},
      {"nb_NO.UTF-8", ','},
      {"cs_CZ", ','},
      {"DE_de", ','},
      {"pt-PT", ','},
      {"en_US.UTF-8", '.'},
      {"en_GB", '.'},
      {"ja_JP.UTF-8", '.'},
      {"C", '.'},
      {"POSIX", '.'},
      {"C.UTF-8", '.'},
      {"", '.'},
      {"xx_YY", '.'},
      {"de_CH.UTF-8", '.'},
      {"es_MX", '.'},
      {"fr_CH", '.'},
      {"en_DK.UTF-8", ','},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::DecimalSeparatorFor(c.locale), c.separator) << "locale '" << c.locale << "'";
  }
}

// Sets the three locale variables for one case and puts the test process's own values back afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      // The text is copied because later setenv calls may invalidate the pointer from getenv. A
      // variable that is not set leaves its entry without a value, which differs from one set to
      // "".
      if (const char* value = std::getenv(kNames[i])) _saved[i] = value;
    }
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) Put(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
  }
  // A copy would restore the variables a second time when it ends, so copying is ruled out.
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  void Set(const char* lcAll, const char* lcNumeric, const char* lang) {
    Put("LC_ALL", lcAll);
    Put("LC_NUMERIC", lcNumeric);
    Put("LANG", lang);
  }

 private:
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_NUMERIC", "LANG"};

  // Null removes the variable, while "" keeps it set but empty; the cases need both. The 1 lets
  // setenv replace an existing value.
  static void Put(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  // Entry i belongs to kNames[i].
  std::array<std::optional<std::string>, 3> _saved;
};

TEST(DecimalSeparatorTest, UserLocaleIsTheFirstNonEmptyOfLcAllLcNumericLang) {
  const struct {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* expected;
  } cases[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"},
      {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"},
      {nullptr, nullptr, "nl_NL", "nl_NL"},
      {nullptr, "", "", ""},
  };
  // Created before the first Set so that it saves the untouched values. One object serves all
  // cases, since Set writes all three variables and leaves nothing over from the case before.
  LocaleEnvironment environment;
  for (const auto& c : cases) {
    environment.Set(c.lcAll, c.lcNumeric, c.lang);
    EXPECT_EQ(Utils::UserLocaleName(), c.expected);
  }
}

}  // namespace
}  // namespace jg
