/*
 * Answers each choice by comparing one random draw with a fixed chance for that choice, and gives
 * the choice a readable name.
 */
#include "app/autoplay/autoplay_rules.h"

namespace jg {

float AutoplayRules::ChanceOf(AutoplayChoice choice) {
  switch (choice) {
    case AutoplayChoice::PayoutVideo: return 0.4f;
    case AutoplayChoice::ReviveVideo: return 0.7f;
    case AutoplayChoice::OfflineVideo: return 0.5f;
    case AutoplayChoice::FreeUpgrade: return 0.6f;
    case AutoplayChoice::AdToTheEnd: return 0.75f;
  }
  return 0.0f;
}

std::string_view AutoplayRules::NameOf(AutoplayChoice choice) {
  switch (choice) {
    case AutoplayChoice::PayoutVideo: return "payout video";
    case AutoplayChoice::ReviveVideo: return "revive video";
    case AutoplayChoice::OfflineVideo: return "offline video";
    case AutoplayChoice::FreeUpgrade: return "free upgrade";
    case AutoplayChoice::AdToTheEnd: return "ad to the end";
  }
  return "";
}

// With a chance of 0.4, a draw of 0.35 takes the payout video and 0.45 declines it. Each call uses
// up one draw, so an added or reordered call changes the later answers of a seeded run.
bool AutoplayRules::Take(AutoplayChoice choice) {
  return RandomGenerator::MapToRange(random_.NextBits(), 0.0f, 1.0f) < ChanceOf(choice);
}

}  // namespace jg
