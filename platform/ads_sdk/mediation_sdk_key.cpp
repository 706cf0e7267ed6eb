/*
 * Checks the form of an SDK key, its exact length and its character set, and holds the built-in
 * test key to that length at compile time.
 */
#include "platform/ads_sdk/mediation_sdk_key.h"

#include <algorithm>

namespace jg {
namespace {

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

static_assert(kTestMediationSdkKey.size() == kMediationSdkKeyLength);

bool IsWellFormedMediationSdkKey(std::string_view key) {
  return key.size() == kMediationSdkKeyLength && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

}  // namespace jg
