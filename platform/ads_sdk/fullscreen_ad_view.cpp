/*
 * The constructor builds the whole advert as one object tree under its own canvas and keeps Refs
 * to the few parts needed later: the countdown text and the rectangles of card and close button.
 * After that the owner drives it, passing in the remaining time and asking whether a screen point
 * lies on one of those rectangles. The destructor removes the tree through its root. Each later
 * use tests its Ref first, so a part that is gone is skipped or counts as not hit.
 */
#include "platform/ads_sdk/fullscreen_ad_view.h"

#include <cmath>
#include <string>

#include "platform/ads_sdk/ad_view_parts.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace jg {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.15f, 0.1f, 0.25f, 1.0f};

const char* Headline(AdvertKind kind) {
  return kind == AdvertKind::Rewarded ? "Watch to earn your reward!" : "Bubble Burst: pop 1000 levels!";
}

// Fills in `card` for the hit tests of IsOverCard. The element is 860 x 1240, exactly twice the
// painted card, so positions in the picture double here.
void BuildCard(SceneObject& root, AdvertKind kind, Ref<RectTransform>& card) {
  SceneObject& object = ad_view::Element(root, "AdCard", kCentre, {0.0f, -40.0f}, {860.0f, 1240.0f});
  object.AddComponent<UIImage>(AdvertArt::Card(kind));
  card = object.GetComponent<RectTransform>();
  ad_view::Label(ad_view::Element(object, "AdHeadline", {0.5f, 1.0f}, {0.0f, -120.0f}, {760.0f, 170.0f}),
                 Headline(kind), 64.0f, kind == AdvertKind::Rewarded ? kInk : kWhite);
  // The painted pill starts at 50 and is 84 high, so its middle is at 92; doubled, that gives the
  // 184 that centres these words on it.
  ad_view::Label(ad_view::Element(object, "AdCallToAction", {0.5f, 0.0f}, {0.0f, 184.0f}, {580.0f, 120.0f}),
                 kind == AdvertKind::Rewarded ? "INSTALL" : "PLAY NOW", 60.0f, kWhite);
}

void BuildCloseButton(SceneObject& root, Ref<RectTransform>& closeButton) {
  SceneObject& object = ad_view::Element(root, std::string(FullscreenAdView::kCloseButtonName), kTopRight,
                                         {-100.0f, -110.0f}, {130.0f, 130.0f});
  object.AddComponent<UIImage>(AdvertArt::CloseButton());
  object.AddComponent<Button>();
  closeButton = object.GetComponent<RectTransform>();
  ad_view::Label(ad_view::Stretched(object, "Cross"), "\u2715", 64.0f, kInk);
}

}  // namespace

FullscreenAdView::FullscreenAdView(Engine& engine, AdvertKind kind) : kind_(kind) {
  SceneObject& root = ad_view::CanvasRoot(engine, "FullscreenAd", kSortingOrder);
  root_ = root;
  // The backdrop catches every touch, so nothing of the game below can be pressed.
  ad_view::Stretched(root, "AdBackdrop").AddComponent<UIImage>(Color{0.04f, 0.03f, 0.1f, 0.93f});
  BuildCard(root, kind, card_);
  SceneObject& tag = ad_view::Element(root, "AdTag", kTopLeft, {110.0f, -110.0f}, {140.0f, 70.0f});
  // The tag is decoration, so it takes no touches and leaves them to the backdrop.
  tag.AddComponent<UIImage>(Color{1.0f, 0.8f, 0.2f, 1.0f}).raycastTarget = false;
  ad_view::Label(ad_view::Stretched(tag, "AdTagText"), "Ad", 44.0f, kInk);
  SceneObject& countdown = ad_view::Element(root, "AdCountdown", {0.5f, 1.0f}, {0.0f, -110.0f}, {560.0f, 100.0f});
  // The text starts empty; ShowSecondsLeft writes the first number.
  ad_view::Label(countdown, "", 52.0f, kWhite);
  countdown_ = countdown.GetComponent<UIText>();
  BuildCloseButton(root, closeButton_);
}

FullscreenAdView::~FullscreenAdView() {
  if (SceneObject* root = root_.Get()) {
    root->GetEngine().Destroy(*root);
  }
}

void FullscreenAdView::ShowSecondsLeft(float seconds) {
  // Rounding up keeps "1 s" on screen until the time is really over: 4.2 gives 5 and 0.3 gives 1.
  // Negative time counts as 0.
  const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
  // shownSeconds_ starts at -1, which no rounded time can equal, so the first call gets through
  // even for 0.
  if (whole == shownSeconds_ || !countdown_) {
    return;
  }
  shownSeconds_ = whole;
  const std::string count = std::to_string(whole);
  countdown_->SetText(kind_ == AdvertKind::Rewarded ? "Reward in " + count + " s" : "Ad ends in " + count + " s");
}

// This leaves shownSeconds_ alone and a later ShowSecondsLeft could overwrite the text, so the
// countdown must have stopped by the time it is called.
void FullscreenAdView::ShowFinished() {
  if (countdown_) {
    countdown_->SetText(kind_ == AdvertKind::Rewarded ? "Reward earned! Close the ad" : "Close the ad");
  }
}

bool FullscreenAdView::Covers(const Ref<RectTransform>& element, Vector2 screenPoint) {
  return element && element->ScreenRect().Contains(screenPoint);
}

bool FullscreenAdView::IsOverCloseButton(Vector2 screenPoint) const { return Covers(closeButton_, screenPoint); }

bool FullscreenAdView::IsOverCard(Vector2 screenPoint) const { return Covers(card_, screenPoint); }

}  // namespace jg
