#pragma once
// Where things stand in the game scene, in world units (10 units are one displayed metre) and UI
// reference units (the canvas is 1080 x 1920).

#include "platform/ads_sdk/banner_view.h"
#include "platform/core/vector.h"

namespace jg::layout {

inline constexpr Vector3 kCameraRest{0.0f, 0.0f, -10.0f};
inline constexpr float kCameraSceneSize = 5.0f;  // kept on screens taller than 9:21
inline constexpr Vector3 kGround{0.0f, -0.95f, 1.0f};
inline constexpr Vector3 kLauncher{0.0f, -1.7f, 0.5f};
inline constexpr Vector3 kPlayerRest{0.0f, -1.1f, 0.0f};
// The rise's dash ends here and the camera starts following; it is also where the return hands over.
inline constexpr Vector3 kCameraFollowPoint{0.0f, 2.0f, 0.0f};
// Half the drawn jelly's width (90 pixels at 100 per unit): steering keeps it whole on screen.
inline constexpr float kJellyHalfWidth = 0.45f;
inline constexpr Vector3 kTapHint{1.05f, -0.2f, -0.5f};

// The payout's confetti plays far off to the side, on a layer only its own camera draws.
inline constexpr Vector3 kConfettiStage{-400.0f, 0.0f, -10.0f};
inline constexpr int kConfettiLayer = 7;

inline constexpr Vector2 kUpgradesPanelSize{1000.0f, 380.0f};
// The banner ad takes the bottom strip of the screen; nothing the player taps may lie under it.
inline constexpr float kBannerStripHeight = BannerView::kReferenceSize.y;
inline constexpr float kUpgradesPanelY = kBannerStripHeight + 210.0f;  // centre above the bottom edge
inline constexpr Vector2 kBalancePanelSize{560.0f, 150.0f};
inline constexpr float kBalancePanelY = -130.0f;  // centre below the top edge
inline constexpr Vector2 kStoragePanelSize{900.0f, 150.0f};
inline constexpr float kStoragePanelY = -130.0f;
inline constexpr Vector2 kHiddenBelow{0.0f, -700.0f};
inline constexpr Vector2 kHiddenAbove{0.0f, 400.0f};

}  // namespace jg::layout

// Sorting orders of the world, back to front (higher is drawn in front of lower); the sky backdrop is
// behind them all at SkyBackdrop::kSkySortingOrder.
namespace jg::sorting {

inline constexpr int kBackground = -900;  // the cloud banks down both edges of the screen
inline constexpr int kSkyObject = -500;   // the drifting clouds, balloons, satellites and planets
inline constexpr int kHeightMark = -300;  // the height labels; their lines lie two below
inline constexpr int kGround = -10;
inline constexpr int kLauncherBase = -2;
inline constexpr int kLauncher = -1;
inline constexpr int kGlow = 4;    // the special reward's marker, just behind the reward
inline constexpr int kPickup = 5;  // rewards and enemies
inline constexpr int kJellyBody = 10;
inline constexpr int kJellyFace = 11;
inline constexpr int kBurst = 20;  // the value bursts and the collected-rewards replay
inline constexpr int kTapHint = 30;

}  // namespace jg::sorting
