#include "app/scenes/game_scene_ui.h"

#include "app/content/art_library.h"
#include "app/content/button_palette.h"
#include "app/content/jelly_animations.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/round_end_panels.h"
#include "app/scenes/scene_kit.h"
#include "game/economy/balance_text_script.h"
#include "game/economy/height_cost_text_script.h"
#include "game/economy/height_text_script.h"
#include "game/economy/offline_cost_text_script.h"
#include "game/economy/offline_text_script.h"
#include "game/economy/storage_cost_text_script.h"
#include "game/economy/storage_left_round.h"
#include "game/economy/storage_text_script.h"
#include "game/economy/upgrade_base.h"
#include "game/economy/upgrade_button.h"
#include "game/economy/upgrade_card_look.h"
#include "game/feedback/round_take_text.h"
#include "game/flow/hand_left_right.h"
#include "game/flow/start_game.h"
#include "game/flow/tutorial_panel.h"
#include "game/screens/free_upgrade_offer_trigger.h"
#include "game/screens/upgrades_ad_button_handler.h"
#include "platform/anim/bind_call.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "publishing/ads/inter_button_demo.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/ads/qel_rv_button.h"
#include "publishing/ads/rv_button_demo.h"
#include "publishing/core/qel_manager.h"

namespace jg {
namespace {

struct UpgradeCard {
  names::UpgradeButtonName name;
  const char* title;
  const char* icon;
  float x;
};

constexpr UpgradeCard kHeightCard{names::kHeightButton, "HEIGHT", "icon_height", -320.0f};
constexpr UpgradeCard kStorageCard{names::kStorageButton, "STORAGE", "icon_storage", 0.0f};
constexpr UpgradeCard kOfflineCard{names::kOfflineButton, "OFFLINE", "icon_offline", 320.0f};

// Every label of the shop stays on one line, shrinking its font for long numbers ("1000x10²⁴ EVO"):
// a wrapped or spilled price would run into the coin or off the card.
template <class ValueLabel, class CostLabel>
void AddStatLabels(SceneObject& button) {
  SceneObject& value = ui::Element(button, "Value", anchor::kCentre, {0.0f, -5.0f}, {260.0f, 64.0f});
  ui::Text(value, "", 50.0f, palette::kCardInk).SetShrinkToFit(true);
  value.AddComponent<ValueLabel>();
  // The coin sits left of the price, clear of it: the price starts where the coin ends.
  ui::Image(ui::Element(button, "Coin", anchor::kBottom, {-112.0f, 48.0f}, {44.0f, 44.0f}), "icon_evo");
  SceneObject& price = ui::Element(button, "Cost", anchor::kBottom, {23.0f, 48.0f}, {214.0f, 50.0f});
  UIText& priceText = ui::Text(price, "", 38.0f, palette::kCardInk, HorizontalAlignment::Left);
  priceText.SetShrinkToFit(true);
  price.AddComponent<CostLabel>();
  button.GetComponent<UpgradeCardLook>()->priceLabel = Ref<UIGraphic>(&priceText);
}

// A card of the shop: a click buys the upgrade; the labels show the value and the next price. It is
// dimmed while the price is out of reach and shakes when a tap is refused.
SceneObject& BuildUpgradeButton(SceneObject& panel, const UpgradeCard& card) {
  SceneObject& object =
      ui::Element(panel, StringOf(card.name.object), anchor::kCentre, {card.x, -30.0f}, {300.0f, 260.0f});
  ui::Image(object, "button");
  UpgradeBase& upgrade = object.AddComponent<UpgradeBase>();
  upgrade.SpecName = card.name.spec;
  UpgradeButton& sounds = object.AddComponent<UpgradeButton>();
  UpgradeCardLook& look = object.AddComponent<UpgradeCardLook>();
  look.outOfReachFace = ArtLibrary::Get("button_grey");
  look.outOfReachPrice = palette::kCardPriceOutOfReach;
  upgrade.OnUpgraded.AddCall(&sounds, &UpgradeButton::OnUpgradeSuccess);
  upgrade.CantUpgrade.AddCall(&sounds, &UpgradeButton::OnCantUpgrade);
  upgrade.CantUpgrade.AddCall(&look, &UpgradeCardLook::Shake);
  object.AddComponent<Button>().onClick.AddCall(&upgrade, &UpgradeBase::OnUpgradeClicked);
  ui::Image(ui::Element(object, StringOf(names::kCardIcon), anchor::kTop, {-95.0f, -55.0f}, {80.0f, 80.0f}), card.icon);
  ui::Text(ui::Element(object, StringOf(names::kCardName), anchor::kTop, {35.0f, -55.0f}, {190.0f, 50.0f}), card.title,
           34.0f, palette::kCardInk);
  return object;
}

SceneObject& BuildUpgradesPanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, StringOf(names::kUpgradesPanel), anchor::kBottom,
                                   {0.0f, layout::kUpgradesPanelY}, layout::kUpgradesPanelSize);
  ui::Image(panel, "panel");
  ui::Text(ui::Element(panel, "Title", anchor::kTop, {0.0f, -42.0f}, {900.0f, 60.0f}), "UPGRADES", 46.0f, ui::kInk);
  SceneObject& height = BuildUpgradeButton(panel, kHeightCard);
  SceneObject& storage = BuildUpgradeButton(panel, kStorageCard);
  SceneObject& offline = BuildUpgradeButton(panel, kOfflineCard);
  AddStatLabels<HeightTextScript, HeightCostTextScript>(height);
  AddStatLabels<StorageTextScript, StorageCostTextScript>(storage);
  AddStatLabels<OfflineTextScript, OfflineCostTextScript>(offline);
  ui.heightUpgrade = height.GetComponent<UpgradeBase>();
  FreeUpgradeOfferTrigger& freeUpgrade = BuildFreeUpgradeOffer(
      panel, {height.GetComponent<Button>(), storage.GetComponent<Button>(), offline.GetComponent<Button>()});
  ui.freeUpgradeOffer = freeUpgrade.offerHandler.Get();
  // The panel's hide and show animations carry the round's start and end. When the shop is back after
  // a round and no offer is running, one card is offered free for a video: the player is looking at
  // the shop then.
  StartGame& relay = panel.AddComponent<StartGame>();
  ui.upgradesPanelAnimator = &panel.AddComponent<Animator>(MakePanelController(
      layout::kHiddenBelow, true, &relay, BindCall(freeUpgrade, &FreeUpgradeOfferTrigger::OnShopShown)));
  return panel;
}

SceneObject& BuildBalancePanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, StringOf(names::kBalancePanel), anchor::kTop, {0.0f, layout::kBalancePanelY},
                                   layout::kBalancePanelSize);
  ui::Image(panel, "panel_small");
  ui::Image(ui::Element(panel, "Icon", anchor::kLeft, {85.0f, 0.0f}, {90.0f, 90.0f}), "icon_evo");
  // Right-aligned against the unit and starting clear of the coin, shrinking when it would reach it.
  SceneObject& amount = ui::Element(panel, "Balance", anchor::kCentre, {-17.5f, 0.0f}, {245.0f, 90.0f});
  ui::Text(amount, "", 64.0f, ui::kInk, HorizontalAlignment::Right).SetShrinkToFit(true);
  amount.AddComponent<BalanceTextScript>();
  ui::Text(ui::Element(panel, "Unit", anchor::kRight, {-80.0f, -4.0f}, {140.0f, 70.0f}), "EVO", 46.0f, ui::kInkSoft,
           HorizontalAlignment::Left);
  ui.balancePanelAnimator = &panel.AddComponent<Animator>(MakePanelController(layout::kHiddenAbove, true, nullptr));
  return panel;
}

SceneObject& BuildStoragePanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, StringOf(names::kStoragePanel), anchor::kTop, {0.0f, layout::kStoragePanelY},
                                   layout::kStoragePanelSize);
  ui::Image(panel, "panel_small");
  SceneObject& bar = ui::Element(panel, "BarBack", anchor::kCentre, {-40.0f, 0.0f}, {700.0f, 70.0f});
  ui::Image(bar, "bar_back");
  // The fill is masked from the top: the meter lowers the top inset as the store fills.
  SceneObject& fillMask = ui::Stretched(bar, StringOf(names::kStorageFillMask));
  RectMask& mask = fillMask.AddComponent<RectMask>();
  ui::Image(ui::Stretched(fillMask, "Fill"), "bar_fill");
  SceneObject& left =
      ui::Element(panel, StringOf(names::kStorageLeft), anchor::kRight, {-80.0f, 0.0f}, {140.0f, 80.0f});
  ui::Text(left, "", 56.0f, ui::kInk);
  StorageLeftRound& meter = left.AddComponent<StorageLeftRound>();
  meter.FillMask = mask;
  meter.progressTransform = bar.GetComponent<RectTransform>();
  ui.storageLeftRound = &meter;
  // The take so far hangs under the meter, counting up as the jelly eats and while it returns.
  SceneObject& take = ui::Element(panel, "Take", anchor::kBottom, {0.0f, -50.0f}, {340.0f, 90.0f});
  ui::Image(take, "panel_small");
  ui::Image(ui::Element(take, "Coin", anchor::kLeft, {50.0f, 0.0f}, {56.0f, 56.0f}), "icon_evo");
  UIText& takeText =
      ui::Text(ui::Element(take, "Amount", anchor::kCentre, {30.0f, 0.0f}, {240.0f, 70.0f}), "+0", 50.0f, ui::kInk);
  takeText.SetShrinkToFit(true);
  take.AddComponent<RoundTakeText>().label = takeText;
  ui.storagePanelAnimator = &panel.AddComponent<Animator>(MakePanelController(layout::kHiddenAbove, false, nullptr));
  return panel;
}

SceneObject& BuildTutorialPanel(SceneObject& canvas) {
  SceneObject& panel = ui::Stretched(canvas, StringOf(names::kTutorialPanel));
  panel.AddComponent<UIImage>(Color{0.1f, 0.05f, 0.2f, 0.35f});
  SceneObject& card = ui::Element(panel, "Card", anchor::kCentre, {0.0f, -120.0f}, {900.0f, 520.0f});
  ui::Image(card, "card");
  ui::Text(ui::Element(card, "Title", anchor::kTop, {0.0f, -80.0f}, {820.0f, 90.0f}), "Steer the jelly!", 64.0f,
           ui::kInk);
  ui::Text(ui::Element(card, "Hint", anchor::kBottom, {0.0f, 80.0f}, {820.0f, 70.0f}),
           "Drag left and right. Tap to glide!", 44.0f, ui::kInk);
  SceneObject& hand = ui::Element(card, "Hand", anchor::kCentre, {0.0f, 0.0f}, {260.0f, 200.0f});
  ui::Image(hand, "hand_swipe");
  hand.AddComponent<HandLeftRight>();
  hand.AddComponent<Animator>(MakeSwipeHandController());
  panel.AddComponent<TutorialPanel>();
  panel.SetActive(false);
  return panel;
}

QelAdManager* FindAdManager(const Engine& engine) {
  const SceneObject* object = engine.Find(QelManager::kObjectName);
  const QelManager* root = object != nullptr ? object->GetComponent<QelManager>() : nullptr;
  return root != nullptr ? root->AdManager.Get() : nullptr;
}

SceneObject& BuildAdCheckButton(SceneObject& canvas, std::string name, const char* label, float y) {
  SceneObject& object = ui::Element(canvas, std::move(name), anchor::kTopLeft, {130.0f, y}, {220.0f, 96.0f});
  ui::Image(object, "button");
  ui::Text(ui::Element(object, "Label", anchor::kCentre, {0.0f, 0.0f}, {200.0f, 80.0f}), label, 36.0f, ui::kWhite);
  return object;
}

// Development builds get two buttons that open an interstitial and a rewarded video at will, so the
// ads can be checked on screen without playing to a round's end.
void BuildAdCheckButtons(SceneObject& canvas, QelAdManager& ads) {
  SceneObject& inter = BuildAdCheckButton(canvas, "InterDemoButton", "Inter ad", -320.0f);
  inter.AddComponent<InterButtonDemo>();
  // Left clickable: a click before the ad has loaded is reported as a show request on an idle unit.
  inter.AddComponent<Button>().onClick.AddCall(&ads, &QelAdManager::ShowInter);

  SceneObject& video = BuildAdCheckButton(canvas, "RvDemoButton", "Video ad", -430.0f);
  video.AddComponent<RvButtonDemo>();
  Button& videoButton = video.AddComponent<Button>();
  videoButton.onClick.AddCall(&video.AddComponent<QelRvButton>(), &QelRvButton::ShowRv);
}

}  // namespace

GameSceneUi BuildGameSceneUi(Engine& engine) {
  engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameSceneUi ui;
  ui.upgradesPanel = &BuildUpgradesPanel(canvas, ui);
  ui.balancePanel = &BuildBalancePanel(canvas, ui);
  ui.storagePanel = &BuildStoragePanel(canvas, ui);
  ui.tutorialPanel = &BuildTutorialPanel(canvas);
  const RoundEndPanels panels = BuildRoundEndPanels(engine, canvas);
  ui.endOfRoundPanel = panels.endOfRoundPanel;
  ui.revivePanel = panels.revivePanel;
  ui.offlineGainsPanel = panels.offlineGainsPanel;
  ui.offlineGains = panels.offlineGains;
  if (QelAdManager* ads = FindAdManager(engine); ads != nullptr && engine.Config().developmentBuild) {
    BuildAdCheckButtons(canvas, *ads);
  }
  return ui;
}

}  // namespace jg
