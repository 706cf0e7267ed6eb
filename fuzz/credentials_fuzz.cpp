// The address credential hider on any text: a password written after "user:" never survives it,
// whatever characters it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/url_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  (void)jg::WithoutCredentials(input);
  // The same text as the password of a well-formed address: it must be gone from what is shown.
  const std::string password = "Pw" + input + "Secret";
  const std::string address = "https://user:" + password + "@example.test/config.json";
  const std::string shown = jg::WithoutCredentials(address);
  if (shown.find(password) != std::string::npos || shown.find("user:") != std::string::npos) {
    std::abort();
  }
  return 0;
}
