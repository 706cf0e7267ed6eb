/*
 * The constructor builds the banner as one object tree, a picture with two labels, and the
 * destructor removes it through its root. Only Refs are kept, so both later uses first check that
 * the object still exists.
 */
#include "platform/ads_sdk/banner_view.h"

#include "platform/ads_sdk/ad_view_parts.h"
#include "platform/ads_sdk/advert_art.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace jg {

BannerView::BannerView(Engine& engine) {
  SceneObject& root = ad_view::CanvasRoot(engine, "BannerAd", kSortingOrder);
  root_ = root;
  // Half the height as offset, 75 of 150, lifts the strip's centre so that its lower edge meets
  // the screen's.
  SceneObject& strip =
      ad_view::Element(root, "BannerStrip", {0.5f, 0.0f}, {0.0f, kReferenceSize.y * 0.5f}, kReferenceSize);
  strip.AddComponent<UIImage>(AdvertArt::BannerStrip());
  strip_ = strip.GetComponent<RectTransform>();
  ad_view::Label(ad_view::Element(strip, "BannerText", {0.5f, 0.5f}, {-20.0f, 0.0f}, {640.0f, 100.0f}),
                 "Bubble Burst - free!", 48.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  ad_view::Label(ad_view::Element(strip, "BannerButton", {1.0f, 0.5f}, {-136.0f, 0.0f}, {200.0f, 80.0f}), "GET", 44.0f,
                 {1.0f, 1.0f, 1.0f, 1.0f});
}

BannerView::~BannerView() {
  if (SceneObject* root = root_.Get()) {
    root->GetEngine().Destroy(*root);
  }
}

bool BannerView::Covers(Vector2 screenPoint) const { return strip_ && strip_->ScreenRect().Contains(screenPoint); }

}  // namespace jg
