#pragma once
// FullscreenAdView: an interstitial or rewarded video on screen. Its own canvas lies above everything
// the game draws: a dimmed backdrop, the advert card, a countdown and the close button
// "AdCloseButton". The view only draws; the SDK decides what a press on it means.

#include <string_view>

#include "platform/ads_sdk/advert_art.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace jg {

class Engine;
class RectTransform;
class SceneObject;
class UIText;

class FullscreenAdView {
 public:
  static constexpr int kSortingOrder = 32000;
  static constexpr std::string_view kCloseButtonName = "AdCloseButton";

  FullscreenAdView(Engine& engine, AdvertKind kind);
  FullscreenAdView(const FullscreenAdView&) = delete;
  FullscreenAdView& operator=(const FullscreenAdView&) = delete;
  ~FullscreenAdView();

  // Whole seconds left, rounded up; the label is only rewritten when that number changes.
  void ShowSecondsLeft(float seconds);
  // The countdown has run out: a rewarded video says the reward is earned.
  void ShowFinished();

  bool IsOverCloseButton(Vector2 screenPoint) const;
  bool IsOverCard(Vector2 screenPoint) const;

 private:
  static bool Covers(const Ref<RectTransform>& element, Vector2 screenPoint);

  AdvertKind kind_;
  Ref<SceneObject> root_;
  Ref<UIText> countdown_;
  Ref<RectTransform> card_;
  Ref<RectTransform> closeButton_;
  int shownSeconds_ = -1;
};

}  // namespace jg
