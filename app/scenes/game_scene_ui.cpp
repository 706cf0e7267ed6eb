#include "app/scenes/game_scene_ui.h"

#include "app/content/jelly_animations.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/ui_builder.h"
#include "game/flow/hand_left_right.h"
#include "game/flow/start_game.h"
#include "game/flow/tutorial_panel.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"

namespace jg {
namespace {

constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};

SceneObject& BuildUpgradesPanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, "UpgradesPanel", kBottom, {0.0f, layout::kUpgradesPanelY},
                                   layout::kUpgradesPanelSize);
  ui::Image(panel, "panel");
  ui::Text(ui::Element(panel, "Title", kTop, {0.0f, -50.0f}, {900.0f, 70.0f}), "UPGRADES", 52.0f, ui::kInk);
  // The panel's hide and show animations carry the round's start and end.
  StartGame& relay = panel.AddComponent<StartGame>();
  ui.upgradesPanelAnimator = &panel.AddComponent<Animator>(MakePanelController(layout::kHiddenBelow, true, &relay));
  return panel;
}

SceneObject& BuildBalancePanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, "BalancePanel", kTop, {0.0f, layout::kBalancePanelY},
                                   layout::kBalancePanelSize);
  ui::Image(panel, "panel_small");
  ui::Image(ui::Element(panel, "Icon", {0.0f, 0.5f}, {85.0f, 0.0f}, {90.0f, 90.0f}), "icon_evo");
  ui.balancePanelAnimator = &panel.AddComponent<Animator>(MakePanelController(layout::kHiddenAbove, true, nullptr));
  return panel;
}

SceneObject& BuildStoragePanel(SceneObject& canvas, GameSceneUi& ui) {
  SceneObject& panel = ui::Element(canvas, "StoragePanel", kTop, {0.0f, layout::kStoragePanelY},
                                   layout::kStoragePanelSize);
  ui::Image(panel, "panel_small");
  ui::Image(ui::Element(panel, "BarBack", kCentre, {0.0f, -10.0f}, {860.0f, 70.0f}), "bar_back");
  ui.storagePanelAnimator = &panel.AddComponent<Animator>(MakePanelController(layout::kHiddenAbove, false, nullptr));
  return panel;
}

SceneObject& BuildTutorialPanel(SceneObject& canvas) {
  SceneObject& panel = ui::Stretched(canvas, "TutorialPanel");
  panel.AddComponent<UIImage>(Color{0.1f, 0.05f, 0.2f, 0.35f});
  SceneObject& card = ui::Element(panel, "Card", kCentre, {0.0f, -120.0f}, {900.0f, 520.0f});
  ui::Image(card, "card");
  ui::Text(ui::Element(card, "Title", kTop, {0.0f, -80.0f}, {820.0f, 90.0f}), "Steer the jelly!", 64.0f, ui::kInk);
  ui::Text(ui::Element(card, "Hint", kBottom, {0.0f, 80.0f}, {820.0f, 70.0f}),
           "Drag left and right. Tap to glide!", 44.0f, ui::kInk);
  SceneObject& hand = ui::Element(card, "Hand", kCentre, {0.0f, 0.0f}, {260.0f, 200.0f});
  ui::Image(hand, "hand_swipe");
  hand.AddComponent<HandLeftRight>();
  hand.AddComponent<Animator>(MakeSwipeHandController());
  panel.AddComponent<TutorialPanel>();
  panel.SetActive(false);
  return panel;
}

// Waiting for the payout and revive screens: present so the round can reach them, inactive.
SceneObject& BuildInactivePanel(SceneObject& canvas, std::string name) {
  SceneObject& panel = ui::Stretched(canvas, std::move(name));
  panel.SetActive(false);
  return panel;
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
  ui.endOfRoundPanel = &BuildInactivePanel(canvas, "EndOfRoundPanel");
  ui.revivePanel = &BuildInactivePanel(canvas, "RevivePanel");
  return ui;
}

}  // namespace jg
