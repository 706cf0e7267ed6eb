/*
 * Plays the game in the player's place by writing the mouse state for each frame. Fill is the
 * entry point: it finishes a click begun the frame before, then offers the frame to the ad, the
 * offer panels and the tutorial in turn, and only then steers a glide or works the shop. Clicks
 * take two frames, while a steering drag stays held across many. Chances are drawn from rules
 * seeded at construction and waits run on the engine's clock. The handlers share lastProgressAt_,
 * which the stall warning reads.
 */
#include "app/autoplay/autoplay_input_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay/steering_target.h"
#include "app/scenes/game_scene_names.h"
#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/flow/game_manager.h"
#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "game/player/canon_player_child.h"
#include "game/player/pointer_mover.h"
#include "game/world/reward.h"
#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/screen.h"
#include "platform/physics/polygon_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace jg {
namespace {

// Where the bot taps and starts its steering drags: open sky between the balance and the shop.
Vector2 SkyPoint() { return {0.5f * static_cast<float>(Screen::Width()), 0.6f * static_cast<float>(Screen::Height())}; }

// A steering drag stays in the middle of the screen; nearer the edges it lets go and starts again.
constexpr float kDragMargin = 0.15f;
constexpr float kSteeringGain = 0.35f;   // share of the remaining distance closed per frame
constexpr float kMaxDragPixels = 45.0f;  // per frame
constexpr float kAimTolerance = 0.05f;   // world units

void Decide(const std::string& decision) { Log::Info("Autoplay: " + decision); }

// Projects two points one unit apart along x and takes the gap, so the result follows the main
// camera as it is now. Without a camera the factor of 1 keeps the steering arithmetic defined.
float PixelsPerWorldUnit() {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) {
    return 1.0f;
  }
  return camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f}).x - camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x;
}

}  // namespace

// An empty rounds means the bot plays on without a limit. Both aim texts get their room here
// because HandleGlide swaps them, so each is written in turn.
AutoplayInputSource::AutoplayInputSource(Engine& engine, std::uint64_t seed, std::optional<std::int64_t> rounds)
    : engine_(engine), rules_(seed), roundLimit_(rounds) {
  lastSteeringAim_.reserve(kAimTextRoom);
  steeringAim_.reserve(kAimTextRoom);
}

double AutoplayInputSource::Now() const { return engine_.Clock().Time(); }

// Indexes the scene's objects and buttons by name, once per player: a different CanonPlayer is the
// sign that the scene has been rebuilt. Inactive objects are indexed too, since panels and buttons
// may be shown later; whether they are active is checked at each lookup.
void AutoplayInputSource::RefreshSceneRefs(CanonPlayer& player) {
  if (scene_.player.Get() == &player) {
    return;
  }
  scene_ = SceneRefs{};
  scene_.player = player;
  engine_.ForEachObject(
      [this](SceneObject& object) {
        scene_.objects.emplace(object.Name(), object);
        if (Button* button = object.GetComponent<Button>()) {
          scene_.buttons.emplace(object.Name(), *button);
        }
      },
      /*includeInactive=*/true);
}

// An unknown name, an object that is gone and one hidden by itself or by a parent all give null,
// so callers read null as "not showing".
SceneObject* AutoplayInputSource::ActiveObject(std::string_view name) const {
  const auto found = scene_.objects.find(name);
  SceneObject* object = found != scene_.objects.end() ? found->second.Get() : nullptr;
  return object != nullptr && object->ActiveInHierarchy() ? object : nullptr;
}

// An indexed name is settled by the index alone: if its button is gone or inactive the answer is
// null, and the UI system is not asked.
Button* AutoplayInputSource::ActiveButton(std::string_view name) const {
  if (const auto found = scene_.buttons.find(name); found != scene_.buttons.end()) {
    Button* button = found->second.Get();
    return button != nullptr && button->Object().ActiveInHierarchy() ? button : nullptr;
  }
  // Made after the scene was built: the ads' close button.
  const UISystem* ui = engine_.GetSystem<UISystem>();
  return ui != nullptr ? ui->FindButton(name) : nullptr;
}

// Accepts null, so the result of ActiveButton can be passed straight in.
bool AutoplayInputSource::Usable(const Button* button) {
  return button != nullptr && button->Interactable() && button->IsActiveAndEnabled();
}

// Only the first half of a click. The point is kept in pendingRelease_, and the next Fill lets go
// there, so the press and the release land on separate frames.
void AutoplayInputSource::Press(InputState& state, Vector2 at) {
  state.mousePosition = at;
  state.mousePressedThisFrame = true;
  state.mouseHeld = true;
  pendingRelease_ = at;
}

void AutoplayInputSource::Click(InputState& state, const Button& button, const std::string& decision) {
  Decide(decision);
  Press(state, button.ScreenCenter());
}

// Ends a held drag where the pointer stands, and does nothing when none is held. Steering does not
// go through pendingRelease_, because that would let go after a single frame.
void AutoplayInputSource::ReleaseSteering(InputState& state) {
  if (!steering_) {
    return;
  }
  state.mouseHeld = false;
  state.mouseReleasedThisFrame = true;
  steering_ = false;
}

void AutoplayInputSource::Fill(InputState& state, std::int64_t) {
  // Comes before the player check so that a press still gets its release when the game scene has
  // gone in between. Nothing else is decided on this frame.
  if (pendingRelease_) {
    state.mousePosition = *pendingRelease_;
    state.mouseHeld = false;
    state.mouseReleasedThisFrame = true;
    pendingRelease_.reset();
    return;
  }
  CanonPlayer* player = CanonPlayer::Instance();
  if (player == nullptr || quitting_) {
    return;  // not in the game scene yet, or done
  }
  RefreshSceneRefs(*player);
  WatchForStall();
  const bool gliding = player->pm && player->pm->ShouldMovePointer;
  // A drag must not outlast its glide: with steering_ still set, the next glide would skip the
  // press that sets its start point.
  if (!gliding) {
    ReleaseSteering(state);
  }
  // The order is the priority, and the first handler to return true takes the frame, even in a
  // glide. While an ad is up the offers are not looked at, so they keep their state; an offer
  // whose video was just played still has videoTried set if its panel is there afterwards.
  if (HandleAd(state) ||
      HandleOffer(state, names::kOfflineGainsPanel, offline_, names::kOfflineVideoButton, names::kOfflineClaimButton,
                  AutoplayChoice::OfflineVideo) ||
      HandleOffer(state, names::kRevivePanel, revive_, names::kReviveVideoButton, names::kReviveNoThanksButton,
                  AutoplayChoice::ReviveVideo) ||
      HandleOffer(state, names::kEndOfRoundPanel, payout_, names::kEndOfRoundVideoButton,
                  names::kEndOfRoundNoThanksButton, AutoplayChoice::PayoutVideo) ||
      HandleTutorial(state)) {
    return;
  }
  if (gliding) {
    HandleGlide(state, *player);
    return;
  }
  HandleShop(state, *player);
}

// Only reports; the bot carries on as before. Nothing here clears stallReported_, so the log gets
// one such warning at most.
void AutoplayInputSource::WatchForStall() {
  if (stallReported_ || Now() - lastProgressAt_ < kStallSeconds) {
    return;
  }
  stallReported_ = true;
  Log::Warning("Autoplay: nothing has moved on for " + ToText(static_cast<int>(kStallSeconds)) + " s");
}

// A full-screen ad lies over everything: sit it out to its end, or close it early, by the rule.
bool AutoplayInputSource::HandleAd(InputState& state) {
  const MediationSdk* sdk = engine_.GetSystem<MediationSdk>();
  // Without an active close button the ad counts as not open, and the next one seen draws a new
  // choice.
  Button* close = sdk != nullptr && sdk->IsFullscreenAdShowing() ? ActiveButton(names::kAdCloseButton) : nullptr;
  if (close == nullptr) {
    ad_.open = false;
    return false;
  }
  lastProgressAt_ = Now();
  if (!ad_.open) {
    ad_.open = true;
    // Drawn once, on the frame the ad is first seen. With an adDurationSeconds of 30, an ad first
    // seen at 100 s and watched to its end is clicked at 130 s plus the margin.
    const bool toTheEnd = rules_.Take(AutoplayChoice::AdToTheEnd);
    // Past the countdown a rewarded video has paid; headless, the ad closes itself there anyway.
    ad_.closeAt = Now() + (toTheEnd ? sdk->Simulation().adDurationSeconds + kAdEndMarginSeconds : kEarlyCloseSeconds);
    Decide(toTheEnd ? "watch the ad to its end" : "close the ad early");
  }
  if (Now() >= ad_.closeAt) {
    Click(state, *close, "close the ad");
    // Moves the deadline on, so an ad that is still open is clicked again after kRetrySeconds, not
    // on each free frame.
    ad_.closeAt = Now() + kRetrySeconds;
  }
  return true;
}

// Sees one panel through from opening to closing: wait, decide, click the video at most once,
// otherwise decline. It returns true for as long as the panel is active, even when it only waits,
// so that nothing beneath gets pressed.
bool AutoplayInputSource::HandleOffer(InputState& state, std::string_view panel, Offer& offer, std::string_view video,
                                      std::string_view decline, AutoplayChoice choice) {
  if (ActiveObject(panel) == nullptr) {
    offer.open = false;
    return false;
  }
  if (!offer.open) {
    offer = Offer{};
    offer.open = true;
    offer.openedAt = Now();
    lastProgressAt_ = Now();
  }
  const double now = Now();
  // A negative actedAt means nothing has been clicked yet, so only the reading time applies.
  if (now - offer.openedAt < kReadSeconds || (offer.actedAt >= 0.0 && now - offer.actedAt < kRetrySeconds)) {
    return true;
  }
  Button* videoButton = ActiveButton(video);
  Button* declineButton = ActiveButton(decline);
  const std::string what(AutoplayRules::NameOf(choice));
  if (!offer.decided) {
    // One draw per opening, made once there is something to choose between: the video once it is
    // ready, or the decline alone once the video has had its time to load.
    const bool videoLoading =
        videoButton != nullptr && !Usable(videoButton) && now - offer.openedAt < kVideoWaitSeconds;
    if (Usable(videoButton)) {
      offer.takeVideo = rules_.Take(choice);
    } else if (!Usable(declineButton) || videoLoading) {
      return true;
    }
    offer.decided = true;
  }
  // If the panel is still up kRetrySeconds after the video click, videoTried sends the bot on to
  // the decline button.
  if (offer.takeVideo && !offer.videoTried && Usable(videoButton)) {
    offer.videoTried = true;
    offer.actedAt = now;
    Click(state, *videoButton, "take the " + what);
    return true;
  }
  if (Usable(declineButton)) {
    offer.actedAt = now;
    Click(state, *declineButton, "decline the " + what);
  }
  return true;
}

// Has no timer of its own: release frames alternate with presses, so the panel gets a tap every
// second frame.
bool AutoplayInputSource::HandleTutorial(InputState& state) {
  if (ActiveObject(names::kTutorialPanel) == nullptr) {
    return false;
  }
  Decide("tap through the tutorial");
  Press(state, SkyPoint());
  return true;
}

bool AutoplayInputSource::HandleGlide(InputState& state, CanonPlayer& player) {
  lastProgressAt_ = Now();
  if (!steering_) {
    // A fresh drag: the press sets the steering's start point, so nothing moves this frame.
    state.mousePosition = SkyPoint();
    state.mousePressedThisFrame = true;
    state.mouseHeld = true;
    steering_ = true;
    return true;
  }
  // A look around every few frames is plenty: the jelly falls less than a reward's size meanwhile.
  if (--scanCountdown_ <= 0) {
    scanCountdown_ = kScanFrames;
    rewards_.clear();
    enemies_.clear();
    // One walk over the scene for both.
    engine_.ForEachObject([this](SceneObject& object) {
      // Leaves before the enemy test, so an object with a Reward is never listed as an enemy. A
      // reward whose picture is disabled is skipped; one without a picture counts.
      if (object.GetComponent<Reward>() != nullptr) {
        const SpriteRenderer* picture = object.GetComponent<SpriteRenderer>();
        if (picture == nullptr || picture->Enabled()) {
          rewards_.push_back(object.Position().XY());
        }
        return;
      }
      if (CanonPlayerChild::IsEnemyName(object.Name())) {
        const PolygonCollider* collider = object.GetComponent<PolygonCollider>();
        if (collider != nullptr && collider->Enabled()) {
          enemies_.push_back(object.Position().XY());
        }
      }
    });
  }
  const Vector2 at = player.Object().Position().XY();
  const SteeringChoice choice = SteeringTarget::Choose(at, rewards_, enemies_, Utils::StageWorldDimensions().x);
  // A new aim is a new decision: another reward, or a dodge starting or ending.
  const std::string_view aim = choice.dodging ? "dodge an enemy" : (choice.reward ? "steer to a reward" : "");
  // A reward's coordinates are part of the text, so moving from one reward to another counts as a
  // new aim. A dodge carries none and is logged once however its x shifts.
  steeringAim_.assign(aim);
  if (choice.reward && !choice.dodging) {
    steeringAim_.append(ToText(choice.reward->x)).append(",").append(ToText(choice.reward->y));
  }
  if (!aim.empty() && steeringAim_ != lastSteeringAim_) {
    // Joined in the log's own buffer: the jelly changes its aim every few frames.
    Log::Info({"Autoplay: ", aim, " at x = ", ToText(choice.x)});
  }
  std::swap(lastSteeringAim_, steeringAim_);

  const float remaining = choice.x - at.x;
  if (std::abs(remaining) < kAimTolerance) {
    return true;
  }
  // At 100 pixels per unit, 0.5 units to go gives 0.5 * 0.35 * 100 = 17.5 pixels, while 2 units
  // give 70, cut to 45. The step is added to the last frame's pointer position, so the caller must
  // carry that over in state.
  const float step = std::clamp(remaining * kSteeringGain * PixelsPerWorldUnit(), -kMaxDragPixels, kMaxDragPixels);
  const float next = state.mousePosition.x + step;
  const auto width = static_cast<float>(Screen::Width());
  // On a screen 1080 wide the drag may run from 162 to 918. A step beyond that is dropped and the
  // release happens at the old position.
  if (next < kDragMargin * width || next > (1.0f - kDragMargin) * width) {
    ReleaseSteering(state);  // out of room: let go, the next frame starts a new drag in the middle
    return true;
  }
  state.mousePosition.x = next;
  return true;
}

// Called when the shop opens. A round counts as started at the bot's tap and as finished when the
// shop is back: after the first tap the counts are 1 and 0, and the next opening makes them 1 and
// 1.
void AutoplayInputSource::CountFinishedRound(const CanonPlayer& player) {
  if (startedRounds_ <= finishedRounds_) {
    return;  // the first wait of the scene
  }
  ++finishedRounds_;
  Decide("round " + ToText(finishedRounds_) + " finished with a balance of " + ToText(player.Props->Balance()));
  if (roundLimit_ && finishedRounds_ >= *roundLimit_) {
    Decide(ToText(finishedRounds_) + " rounds played, quitting");
    // Keeps later Fill calls from pressing anything while the engine winds down.
    quitting_ = true;
    engine_.Quit();
  }
}

// listening_ marks a shop visit already noted. It is cleared only by the bot's own tap to start,
// so a gap in the manager's listening does not count as another finished round.
bool AutoplayInputSource::HandleShop(InputState& state, CanonPlayer& player) {
  const GameManager* manager = GameManager::Instance();
  const bool listening = manager != nullptr && manager->IsListening();
  if (listening && !listening_) {
    listening_ = true;
    shopOpenedAt_ = Now();
    lastProgressAt_ = Now();
    freeUpgradeDecided_ = false;
    CountFinishedRound(player);
    if (quitting_) {
      return true;
    }
  }
  if (!listening) {
    return false;  // the round is on its way; nothing to press
  }
  const double now = Now();
  if (now - shopOpenedAt_ < kReadSeconds || now - lastShopActionAt_ < kShopActionSeconds) {
    return true;
  }
  lastShopActionAt_ = now;
  // One action per interval, the free upgrade before any paid one. The round starts only when
  // neither has anything to click.
  if (TakeFreeUpgrade(state) || BuyCheapestUpgrade(state, player)) {
    return true;
  }
  ++startedRounds_;
  listening_ = false;
  Decide("tap to start round " + ToText(startedRounds_));
  Press(state, SkyPoint());
  return true;
}

// Draws once per appearance of the offer; the flag clears when the button stops being usable or
// the shop reopens. Returning false lets the shop go on to paid upgrades.
bool AutoplayInputSource::TakeFreeUpgrade(InputState& state) {
  Button* offer = ActiveButton(names::kUpgradeAdButton);
  if (!Usable(offer)) {
    freeUpgradeDecided_ = false;
    return false;
  }
  if (freeUpgradeDecided_) {
    return false;
  }
  freeUpgradeDecided_ = true;
  if (!rules_.Take(AutoplayChoice::FreeUpgrade)) {
    Decide("leave the free upgrade");
    return false;
  }
  Click(state, *offer, "take the free upgrade");
  return true;
}

bool AutoplayInputSource::BuyCheapestUpgrade(InputState& state, CanonPlayer& player) {
  if (!player.Props) {
    return false;
  }
  const float balance = player.Props->Balance();
  Button* cheapest = nullptr;
  std::string_view cheapestSpec;
  int cheapestPrice = 0;
  for (const names::UpgradeButtonName& name : names::kUpgradeButtons) {
    Button* button = ActiveButton(name.object);
    const UpgradeableSpecBase* spec = player.Props->GetSpecFieldByName(name.spec);
    if (!Usable(button) || spec == nullptr) {
      continue;
    }
    const int price = spec->GetCostIntValue();
    // A price equal to the balance is affordable, and on a tie the earlier button in the list
    // wins. With a balance of 100 and prices of 80, 50 and 120, the 50 is bought.
    if (static_cast<float>(price) <= balance && (cheapest == nullptr || price < cheapestPrice)) {
      cheapest = button;
      cheapestSpec = name.spec;
      cheapestPrice = price;
    }
  }
  if (cheapest == nullptr) {
    return false;
  }
  Click(state, *cheapest, "buy " + std::string(cheapestSpec) + " for " + ToText(cheapestPrice));
  return true;
}

}  // namespace jg
