#pragma once
// The mediation SDK key: 86 characters, each a letter, a digit, '-' or '_'.

#include <string_view>

namespace jg {

inline constexpr std::size_t kMediationSdkKeyLength = 86;

// A key of the right form for tests and for builds without one of their own; it opens no account.
inline constexpr std::string_view kTestMediationSdkKey =
    "jellyglide_test_key-0000000000000000000000000000000000000000000000000000000000000000-0";

bool IsWellFormedMediationSdkKey(std::string_view key);

}  // namespace jg
