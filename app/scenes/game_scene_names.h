#pragma once
// Names of the game scene's screens and buttons that code outside the scene builder looks up: the
// autoplay bot, scripted play-tests ("click") and the tests.

#include <string_view>

namespace jg::names {

inline constexpr std::string_view kTutorialPanel = "TutorialPanel";

inline constexpr std::string_view kEndOfRoundPanel = "EndOfRoundPanel";
inline constexpr std::string_view kEndOfRoundVideoButton = "EndOfRoundVideoButton";
inline constexpr std::string_view kEndOfRoundNoThanksButton = "EndOfRoundNoThanksButton";

inline constexpr std::string_view kRevivePanel = "RevivePanel";
inline constexpr std::string_view kReviveVideoButton = "ReviveVideoButton";
inline constexpr std::string_view kReviveNoThanksButton = "ReviveNoThanksButton";

inline constexpr std::string_view kOfflineGainsPanel = "OfflineGainsPanel";
inline constexpr std::string_view kOfflineVideoButton = "OfflineVideoButton";
inline constexpr std::string_view kOfflineClaimButton = "OfflineClaimButton";

inline constexpr std::string_view kUpgradeAdButton = "UpgradeAdButton";

struct UpgradeButtonName {
  std::string_view object;
  std::string_view spec;
};
inline constexpr UpgradeButtonName kUpgradeButtons[] = {
    {"UpgradeHeightButton", "HEIGHT"},
    {"UpgradeStorageButton", "STORAGE"},
    {"UpgradeOfflineButton", "OFFLINE"},
};

// The close button of a full-screen ad, drawn by the ads stand-in.
inline constexpr std::string_view kAdCloseButton = "AdCloseButton";

}  // namespace jg::names
