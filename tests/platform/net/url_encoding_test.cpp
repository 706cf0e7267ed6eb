#include <gtest/gtest.h>

#include <string>

#include "platform/net/url_encoding.h"

namespace jg {
namespace {

TEST(UrlEncodingTest, OnlyTheUnreservedSetPassesUnchanged) {
  struct Case {
    std::string plain;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"k=v&x=y", "k%3Dv%26x%3Dy"},
      {"+/?#%", "%2B%2F%3F%23%25"},
      {"Grüße", "Gr%C3%BC%C3%9Fe"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeQueryComponent(c.plain), c.escaped);
    EXPECT_EQ(UnescapeQueryComponent(c.escaped), c.plain);
  }
}

TEST(UrlEncodingTest, BrokenEscapesAreKeptAsTheyStand) {
  EXPECT_EQ(UnescapeQueryComponent("100%"), "100%");
  EXPECT_EQ(UnescapeQueryComponent("%G1%4"), "%G1%4");
  EXPECT_EQ(UnescapeQueryComponent("a+b"), "a+b");
}

TEST(UrlEncodingTest, CredentialsInAnAddressNeverReachTheLog) {
  const struct {
    const char* url;
    const char* logged;
  } cases[] = {
      {"http://me:pw@host:8080/conf.json", "http://<secret>@host:8080/conf.json"},
      {"https://token@host", "https://<secret>@host"},
      // A password may hold "/", "?", "#" and "@" unescaped: everything to the last "@" is hidden,
      // more than needed when an "@" follows in the query.
      {"http://me:pa/ss@host/x", "http://<secret>@host/x"},
      {"http://me:pa?ss@host/x", "http://<secret>@host/x"},
      {"http://me:pa#ss@host", "http://<secret>@host"},
      {"http://me:p@ss/w@host/x", "http://<secret>@host/x"},
      {"http://a:b@c@host/x?y=@z", "http://<secret>@z"},
      {"http://host/path@name", "http://host/path@name"},  // no user name before the host
      {"http://host:8080/path@name", "http://<secret>@name"},
      {"http://host?q=a@b", "http://host?q=a@b"},
      {"http://127.0.0.1:9/", "http://127.0.0.1:9/"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutCredentials(c.url), c.logged) << c.url;
  }
}

}  // namespace
}  // namespace jg
