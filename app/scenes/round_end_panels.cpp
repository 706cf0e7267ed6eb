#include "app/scenes/round_end_panels.h"

#include <string>

#include "app/content/art_library.h"
#include "app/content/button_palette.h"
#include "app/content/screen_animations.h"
#include "app/scenes/confetti_burst.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/scene_kit.h"
#include "game/feedback/hit_feedback.h"
#include "game/feedback/render_particles_effect.h"
#include "game/screens/end_round_panel.h"
#include "game/screens/free_upgrade_offer_trigger.h"
#include "game/screens/no_thanks_button.h"
#include "game/screens/offline_gains_panel.h"
#include "game/screens/revive_panel.h"
#include "game/screens/upgrades_ad_button_handler.h"
#include "platform/anim/animator.h"
#include "platform/anim/bind_call.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_raw_image.h"
#include "publishing/ads/qel_rv_button.h"

namespace jg {
namespace {

constexpr Color kDim{0.08f, 0.04f, 0.18f, 0.6f};
constexpr Color kSeeThrough{1.0f, 1.0f, 1.0f, 0.0f};
// The decline's label, which its fade-in animates by name.
constexpr std::string_view kNoThanksLabel = "Label";

SceneObject& BuildPanelRoot(SceneObject& canvas, std::string_view name) {
  SceneObject& panel = ui::Stretched(canvas, StringOf(name));
  panel.AddComponent<UIImage>(kDim);
  return panel;
}

SceneObject& BuildCard(SceneObject& panel, float height) {
  SceneObject& card = ui::Element(panel, "Card", anchor::kCentre, {0.0f, 60.0f}, {900.0f, height});
  ui::Image(card, "card_tall");
  return card;
}

void AddTitle(SceneObject& card, const std::string& title) {
  ui::Text(ui::Element(card, "Title", anchor::kTop, {0.0f, -115.0f}, {820.0f, 110.0f}), title, 78.0f, ui::kInk);
}

// The amount in big type on one line with the coin just before it: the text starts where the coin
// ends and shrinks when a long amount ("1000x10²⁴ EVO") would run past the card, so it never wraps
// over the labels above or the buttons below. The text is what the panel writes to.
UIText& BuildAmount(SceneObject& card, float y) {
  ui::Image(ui::Element(card, "Coin", anchor::kCentre, {-335.0f, y}, {120.0f, 120.0f}), "icon_evo");
  SceneObject& amount = ui::Element(card, "Reward", anchor::kCentre, {75.0f, y}, {670.0f, 150.0f});
  UIText& text = ui::Text(amount, "0 EVO", 118.0f, ui::kInk, HorizontalAlignment::Left);
  text.SetShrinkToFit(true);
  return text;
}

struct VideoButton {
  QelRvButton& video;
  UIText& label;
};

// An orange video button: the play mark and a label ("x2", "REVIVE"). Usable once a video is ready.
VideoButton BuildVideoButton(SceneObject& card, std::string_view name, float y, const std::string& label) {
  SceneObject& object = ui::Element(card, StringOf(name), anchor::kCentre, {0.0f, y}, {640.0f, 190.0f});
  ui::Image(object, "button_video");
  Button& button = object.AddComponent<Button>();
  button.SetInteractable(false);
  QelRvButton& video = object.AddComponent<QelRvButton>();
  button.onClick.AddCall(&video, &QelRvButton::ShowRv);
  ui::Image(ui::Element(object, "Play", anchor::kCentre, {-190.0f, 10.0f}, {110.0f, 110.0f}), "icon_play");
  UIText& text = ui::Text(ui::Element(object, "Label", anchor::kCentre, {60.0f, 10.0f}, {360.0f, 120.0f}), label, 84.0f,
                          ui::kWhite);
  object.AddComponent<Animator>(MakePulseController());
  return {video, text};
}

// A video button labelled with what its video multiplies the amount by ("x2").
QelRvButton& BuildMultiplierButton(SceneObject& card, std::string_view name, float y) {
  const VideoButton button = BuildVideoButton(card, name, y, "");
  button.label.SetText("x" + std::to_string(button.video.RvMultiplier));
  return button.video;
}

// The decline: plain text that fades in after its delay; until then it cannot be pressed.
Button& BuildNoThanksButton(SceneObject& card, std::string_view name, float y) {
  SceneObject& object = ui::Element(card, StringOf(name), anchor::kCentre, {0.0f, y}, {520.0f, 120.0f});
  object.AddComponent<UIImage>(kSeeThrough);  // the pressable area
  Button& button = object.AddComponent<Button>();
  SceneObject& fade = ui::Stretched(object, "FadeIn");
  NoThanksButton& delay = fade.AddComponent<NoThanksButton>();
  ui::Text(ui::Stretched(fade, StringOf(kNoThanksLabel)), "No, thanks", 56.0f, ui::kInkSoft);
  fade.AddComponent<Animator>(
      MakeFadeInController(StringOf(kNoThanksLabel), BindCall(delay, &NoThanksButton::OnNoThanksVisible)));
  return button;
}

// The confetti is drawn far off in the world by a camera of its own into a picture the panel shows.
SceneObject& BuildConfetti(Engine& engine, UIRawImage& image) {
  SceneObject& root = engine.CreateObject("EndOfRoundConfetti");
  root.SetPosition(layout::kConfettiStage);
  Camera& camera = root.AddComponent<Camera>();
  camera.orthographicSize = 3.0f;
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
  camera.cullingMask = 1u << layout::kConfettiLayer;
  camera.depth = -10.0f;
  RenderParticlesEffect& effect = root.AddComponent<RenderParticlesEffect>();
  effect.imageResolution = {600, 400};
  effect.targetImage = image;
  SceneObject& emitter = root.CreateChild("Emitter");
  emitter.SetLocalPosition({0.0f, -2.6f, 0.0f});
  ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
  particles.layer = layout::kConfettiLayer;
  particles.sprite = ArtLibrary::Get("confetti");
  particles.speed = {6.0f, 10.5f};
  particles.directionDegrees = {55.0f, 125.0f};
  particles.lifetime = {1.4f, 2.4f};
  particles.size = {0.14f, 0.26f};
  root.AddComponent<ConfettiBurst>();
  root.SetActive(false);
  return root;
}

SceneObject& BuildEndOfRoundPanel(Engine& engine, SceneObject& canvas) {
  SceneObject& panel = BuildPanelRoot(canvas, names::kEndOfRoundPanel);
  SceneObject& card = BuildCard(panel, 1000.0f);
  // Made before the texts, so the confetti flies behind them.
  SceneObject& confettiImage = ui::Element(card, "Confetti", anchor::kTop, {0.0f, -260.0f}, {900.0f, 600.0f});
  UIRawImage& picture = confettiImage.AddComponent<UIRawImage>();
  picture.raycastTarget = false;
  AddTitle(card, "ROUND COMPLETE!");
  ui::Text(ui::Element(card, "TakeLabel", anchor::kTop, {0.0f, -215.0f}, {820.0f, 60.0f}), "YOUR TAKE", 42.0f,
           ui::kInkSoft);
  UIText& amount = BuildAmount(card, 150.0f);
  QelRvButton& video = BuildMultiplierButton(card, names::kEndOfRoundVideoButton, -110.0f);
  Button& decline = BuildNoThanksButton(card, names::kEndOfRoundNoThanksButton, -330.0f);

  EndRoundPanel& payout = panel.AddComponent<EndRoundPanel>();
  payout.rewardText = amount;
  payout.rvButton = video;
  payout.confettiParticleSystem = BuildConfetti(engine, picture);
  decline.onClick.AddCall(&payout, &EndRoundPanel::NoThanksPressed);
  panel.SetActive(false);
  return panel;
}

// The jelly's body as the world builds it, for the hit to blush.
SpriteRenderer* FindJellyBody(const Engine& engine) {
  const SceneObject* player = engine.Find(names::kPlayer);
  const SceneObject* body = player != nullptr ? player->FindChild(names::kPlayerBody) : nullptr;
  return body != nullptr ? body->GetComponent<SpriteRenderer>() : nullptr;
}

// Until "No, thanks" fades in, the line under the video says what either choice keeps.
SceneObject& BuildRevivePanel(Engine& engine, SceneObject& canvas) {
  SceneObject& panel = BuildPanelRoot(canvas, names::kRevivePanel);
  SceneObject& card = BuildCard(panel, 760.0f);
  AddTitle(card, "OUCH!");
  ui::Text(ui::Element(card, "Hint", anchor::kTop, {0.0f, -230.0f}, {820.0f, 120.0f}), "Watch a video to keep gliding",
           50.0f, ui::kInkSoft)
      .SetWordWrap(true);
  QelRvButton& video = BuildVideoButton(card, names::kReviveVideoButton, -10.0f, "REVIVE").video;
  ui::Text(ui::Element(card, "Kept", anchor::kCentre, {0.0f, -150.0f}, {820.0f, 60.0f}), "Your take is safe either way",
           40.0f, ui::kInkSoft)
      .SetShrinkToFit(true);
  Button& decline = BuildNoThanksButton(card, names::kReviveNoThanksButton, -255.0f);
  RevivePanel& revive = panel.AddComponent<RevivePanel>();
  revive.rvButton = video;
  decline.onClick.AddCall(&revive, &RevivePanel::NoThanksPressed);
  HitFeedback& hit = panel.AddComponent<HitFeedback>();
  hit.flashImage = panel.GetComponent<UIImage>();
  hit.jellyBody = FindJellyBody(engine);
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildOfflineGainsPanel(SceneObject& canvas, RoundEndPanels& panels) {
  SceneObject& panel = BuildPanelRoot(canvas, names::kOfflineGainsPanel);
  SceneObject& card = BuildCard(panel, 1000.0f);
  AddTitle(card, "WELCOME BACK!");
  UIText& away = ui::Text(ui::Element(card, "Away", anchor::kTop, {0.0f, -200.0f}, {820.0f, 70.0f}),
                          "While you were away", 46.0f, ui::kInkSoft);
  away.SetShrinkToFit(true);
  // The clock between the words and the amount, clear of both.
  ui::Image(ui::Element(card, "Icon", anchor::kCentre, {0.0f, 178.0f}, {110.0f, 110.0f}), "icon_offline", ui::kInkSoft);
  UIText& amount = BuildAmount(card, 35.0f);
  QelRvButton& video = BuildMultiplierButton(card, names::kOfflineVideoButton, -160.0f);
  SceneObject& claimObject =
      ui::Element(card, StringOf(names::kOfflineClaimButton), anchor::kCentre, {0.0f, -360.0f}, {520.0f, 150.0f});
  ui::Image(claimObject, "button_wide_grey");
  ui::Text(ui::Element(claimObject, "Label", anchor::kCentre, {0.0f, 8.0f}, {480.0f, 110.0f}), "CLAIM", 62.0f,
           ui::kWhite);
  Button& claim = claimObject.AddComponent<Button>();

  OfflineGainsPanel& gains = panel.AddComponent<OfflineGainsPanel>();
  gains.rewardText = amount;
  gains.rvButton = video;
  gains.awayText = away;
  claim.onClick.AddCall(&gains, &OfflineGainsPanel::Claim);
  panels.offlineGains = &gains;
  panel.SetActive(false);
  return panel;
}

}  // namespace

RoundEndPanels BuildRoundEndPanels(Engine& engine, SceneObject& canvas) {
  RoundEndPanels panels;
  panels.endOfRoundPanel = &BuildEndOfRoundPanel(engine, canvas);
  panels.revivePanel = &BuildRevivePanel(engine, canvas);
  panels.offlineGainsPanel = &BuildOfflineGainsPanel(canvas, panels);
  return panels;
}

FreeUpgradeOfferTrigger& BuildFreeUpgradeOffer(SceneObject& upgradesPanel, const std::vector<Button*>& cards) {
  // A sibling of the cards with their anchor, so that taking a card's position covers it exactly.
  SceneObject& object =
      ui::Element(upgradesPanel, StringOf(names::kUpgradeAdButton), anchor::kCentre, {0.0f, -30.0f}, {300.0f, 260.0f});
  ui::Image(object, "button_free");
  Button& button = object.AddComponent<Button>();
  QelRvButton& video = object.AddComponent<QelRvButton>();
  button.onClick.AddCall(&video, &QelRvButton::ShowRv);
  // The covered card's icon and name, so the player sees which upgrade is free; filled per offer.
  UIImage& icon = ui::Image(
      ui::Element(object, StringOf(names::kCardIcon), anchor::kTop, {-95.0f, -55.0f}, {80.0f, 80.0f}), "icon_height");
  UIText& name =
      ui::Text(ui::Element(object, StringOf(names::kCardName), anchor::kTop, {35.0f, -55.0f}, {190.0f, 50.0f}), "",
               34.0f, palette::kFreeCardInk);
  name.SetShrinkToFit(true);
  ui::Image(ui::Element(object, "Play", anchor::kBottom, {-75.0f, 80.0f}, {80.0f, 80.0f}), "icon_play");
  ui::Text(ui::Element(object, "Label", anchor::kBottom, {40.0f, 80.0f}, {170.0f, 70.0f}), "FREE", 54.0f,
           palette::kFreeCardInk);
  object.AddComponent<Animator>(MakePulseController());
  object.SetActive(false);

  UpgradesAdButtonHandler& handler = upgradesPanel.AddComponent<UpgradesAdButtonHandler>();
  handler.upgradeAdButton = button;
  handler.qelRvButton = video;
  for (Button* card : cards) {
    handler.upgradeButtons.emplace_back(card);
  }
  FreeUpgradeOfferTrigger& trigger = upgradesPanel.AddComponent<FreeUpgradeOfferTrigger>();
  trigger.offerHandler = handler;
  trigger.freeCardIcon = icon;
  trigger.freeCardName = name;
  return trigger;
}

}  // namespace jg
