#pragma once
// Names of the game scene's objects that code outside their builder looks up: the other builders, the
// autoplay bot, scripted play-tests ("click"), the staged pictures, the benchmarks and the tests. The
// builders name these objects from here and nowhere else; where a component of the game finds an
// object by name, the name is the component's own and is repeated here.

#include <string_view>

#include "game/economy/specs/height.h"
#include "game/economy/specs/offline.h"
#include "game/economy/specs/storage.h"
#include "game/feedback/reward_pop.h"
#include "game/player/player_base.h"
#include "game/screens/free_upgrade_offer_trigger.h"

namespace jg::names {

// The world.
inline constexpr std::string_view kPlayer = PlayerBase::kTag;  // its name and its tag
inline constexpr std::string_view kPlayerBody = "Body";        // the player's first child
inline constexpr std::string_view kCameraFollowPoint = RewardPop::kSpawnPointName;
inline constexpr std::string_view kTapHint = "TapToBounce";
inline constexpr std::string_view kSkyObjects = "SkyObjects";

// The shop and the round's meter.
inline constexpr std::string_view kUpgradesPanel = "UpgradesPanel";
inline constexpr std::string_view kBalancePanel = "BalancePanel";
inline constexpr std::string_view kStoragePanel = "StoragePanel";
inline constexpr std::string_view kStorageLeft = "StorageLeft";
inline constexpr std::string_view kStorageFillMask = "FillMask";
// A shop card's children; the FREE card has them too.
inline constexpr std::string_view kCardIcon = FreeUpgradeOfferTrigger::kIconChild;
inline constexpr std::string_view kCardName = FreeUpgradeOfferTrigger::kNameChild;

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
inline constexpr UpgradeButtonName kHeightButton{"UpgradeHeightButton", HeightSpec::SpecName};
inline constexpr UpgradeButtonName kStorageButton{"UpgradeStorageButton", StorageSpec::SpecName};
inline constexpr UpgradeButtonName kOfflineButton{"UpgradeOfflineButton", OfflineSpec::SpecName};
inline constexpr UpgradeButtonName kUpgradeButtons[] = {kHeightButton, kStorageButton, kOfflineButton};

// The close button of a full-screen ad, drawn by the ads stand-in.
inline constexpr std::string_view kAdCloseButton = "AdCloseButton";

}  // namespace jg::names
