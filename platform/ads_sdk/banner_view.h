#pragma once
// BannerView: the banner strip at the bottom centre of the screen, above the game's own UI and below
// full-screen ads. Once shown it stays for the run; the game's layout keeps its own buttons clear of it.

#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace jg {

class Engine;
class RectTransform;
class SceneObject;

class BannerView {
 public:
  static constexpr int kSortingOrder = 31000;
  // In canvas reference units (the canvas is 1080 x 1920).
  static constexpr Vector2 kReferenceSize{1080.0f, 150.0f};

  explicit BannerView(Engine& engine);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  bool Covers(Vector2 screenPoint) const;

 private:
  Ref<SceneObject> root_;
  Ref<RectTransform> strip_;
};

}  // namespace jg
