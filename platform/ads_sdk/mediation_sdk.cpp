/*
 * Game calls only change a unit's state and queue timed work; the results come back as events from
 * PollInput. A full-screen unit goes from Empty to Loading to Ready and back to Empty when shown,
 * and at most one such ad is open at a time. Each PollInput first takes the input meant for an ad
 * away from the game, then runs queued work that is due, then moves the open ad's countdown on.
 * Present ends the frame by restoring a mouse hold that was hidden.
 */
#include "platform/ads_sdk/mediation_sdk.h"

#include <algorithm>
#include <exception>

#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/fullscreen_ad_view.h"
#include "platform/core/engine.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace jg {
namespace {

// Due times are sums of frame times; this keeps a wait of exactly N frames from slipping a frame.
constexpr double kTimeSlack = 1e-6;

constexpr const char* kNetworkName = "Simulated Network";

AdErrorInfo NoFill() { return {204, "No fill"}; }

}  // namespace

MediationSdk::MediationSdk(Engine& engine, AdsSimulation simulation) : engine_(engine), simulation_(simulation) {}

// Defined here, where both view types are complete, because a unique_ptr needs the full type to
// delete it.
MediationSdk::~MediationSdk() = default;

void MediationSdk::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> identifiers) {
  testDevices_ = std::move(identifiers);
}

void MediationSdk::InitializeSdk() {
  if (initializeRequested_) {
    return;
  }
  // Set before the check below, so a repeated call neither queues a second start nor warns again.
  initializeRequested_ = true;
  if (!simulation_.initialises) {
    Log::Warning("MediationSdk: this simulated SDK never reports that it has initialised");
    return;
  }
  Schedule(simulation_.initLatencySeconds, [this] {
    // The flag goes up before the event, so subscribers already find the SDK started.
    initialized_ = true;
    OnSdkInitializedEvent.Raise(SdkConfiguration{true, "US"});
  });
}

void MediationSdk::CreateBanner(const std::string& unitId, BannerPosition /*position*/) {
  ++calls_.bannerCreates;
  RequestAd(Format::Banner, unitId);
}

void MediationSdk::ShowBanner(const std::string& unitId) {
  ++calls_.bannerShows;
  // The wish is remembered, so showing and loading may come in either order: if the ad is not
  // ready yet, FinishLoad opens the view when it arrives.
  bannerToShow_ = unitId;
  if (StateOf(Format::Banner, unitId) == UnitState::Ready && !bannerView_) {
    bannerView_ = std::make_unique<BannerView>(engine_);
  }
}

void MediationSdk::LoadInterstitial(const std::string& unitId) {
  ++calls_.interstitialLoads;
  RequestAd(Format::Interstitial, unitId);
}

bool MediationSdk::IsInterstitialReady(const std::string& unitId) const {
  return StateOf(Format::Interstitial, unitId) == UnitState::Ready;
}

void MediationSdk::ShowInterstitial(const std::string& unitId) {
  ++calls_.interstitialShows;
  Show(Format::Interstitial, unitId);
}

void MediationSdk::LoadRewardedAd(const std::string& unitId) {
  ++calls_.rewardedLoads;
  RequestAd(Format::Rewarded, unitId);
}

bool MediationSdk::IsRewardedAdReady(const std::string& unitId) const {
  return StateOf(Format::Rewarded, unitId) == UnitState::Ready;
}

void MediationSdk::ShowRewardedAd(const std::string& unitId) {
  ++calls_.rewardedShows;
  Show(Format::Rewarded, unitId);
}

// Closes the ad whether or not its countdown has run out, and does nothing when none is open.
void MediationSdk::CloseFullscreenAd() { Hide(); }

void MediationSdk::PollInput() {
  InputState& state = Input::State();
  if (showing_) {
    GateInputForFullscreenAd(state);
  } else {
    GateInputForBanner(state);
  }
  // An ad opened by this queued work starts to capture input on the next frame, since the gate
  // above has already run.
  RunDuePending();
  AdvanceShowingAd();
}

void MediationSdk::Present() {
  // The input sources only report a release for a button they believe held, so the hold hidden from
  // the game this frame is handed back before the next frame's input arrives.
  if (holdHidden_) {
    Input::State().mouseHeld = true;
    holdHidden_ = false;
  }
}

AdFormatCallbacks& MediationSdk::CallbacksOf(Format format) {
  switch (format) {
    case Format::Banner: return Banner;
    case Format::Interstitial: return Interstitial;
    case Format::Rewarded: return Rewarded;
  }
  // Reached only by a value outside the three enumerators.
  return Banner;
}

std::map<std::string, MediationSdk::UnitState>& MediationSdk::UnitsOf(Format format) {
  switch (format) {
    case Format::Banner: return bannerUnits_;
    case Format::Interstitial: return interstitialUnits_;
    case Format::Rewarded: return rewardedUnits_;
  }
  return bannerUnits_;
}

MediationSdk::UnitState MediationSdk::StateOf(Format format, const std::string& unitId) const {
  // The cast lets this const method share UnitsOf; it only reads. Using find rather than
  // operator[] means that asking about an unknown unit does not add it.
  const auto& units = const_cast<MediationSdk*>(this)->UnitsOf(format);
  const auto found = units.find(unitId);
  return found == units.end() ? UnitState::Empty : found->second;
}

AdInfo MediationSdk::InfoFor(Format format, const std::string& unitId) const {
  switch (format) {
    case Format::Banner: return {unitId, "BANNER", kNetworkName, 0.0004};
    case Format::Interstitial: return {unitId, "INTER", kNetworkName, 0.0125};
    case Format::Rewarded: return {unitId, "REWARDED", kNetworkName, 0.021};
  }
  return {};
}

void MediationSdk::Schedule(double delaySeconds, std::function<void()> run) {
  // A negative delay counts as 0. The running number keeps entries with equal due times in the
  // order they were queued.
  pending_.push_back({engine_.Clock().Time() + std::max(delaySeconds, 0.0), nextOrder_++, std::move(run)});
}

void MediationSdk::RunDuePending() {
  const double now = engine_.Clock().Time() + kTimeSlack;
  std::vector<Pending> due;
  for (Pending& pending : pending_) {
    if (pending.dueTime <= now) {
      due.push_back(std::move(pending));
      // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
      // the erase below recognises taken entries by that.
      pending.run = nullptr;
    }
  }
  if (due.empty()) {
    return;
  }
  // Taken entries leave the queue before any callback runs, because callbacks may call Schedule
  // and so grow pending_.
  std::erase_if(pending_, [](const Pending& pending) { return !pending.run; });
  // std::sort does not keep equal elements in order, hence the second key.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  // What these callbacks schedule waits for a later frame, even when it is due at once.
  for (const Pending& pending : due) {
    GuardGameCode(pending.run);
  }
}

void MediationSdk::RequestAd(Format format, const std::string& unitId) {
  UnitState& state = UnitsOf(format)[unitId];
  // A banner that is Ready may be requested again, while a full-screen ad must first be shown.
  if (state == UnitState::Loading || (state == UnitState::Ready && format != Format::Banner)) {
    return;  // a request is out, or an ad waits to be shown: nothing more to fetch
  }
  state = UnitState::Loading;
  Schedule(simulation_.loadLatencySeconds, [this, format, unitId] { FinishLoad(format, unitId); });
}

// Each outcome stores the new state before raising its event. A handler that asks for another load
// straight from the failure event is thus not turned away as still Loading, and its new state is
// not overwritten afterwards.
void MediationSdk::FinishLoad(Format format, const std::string& unitId) {
  UnitState& state = UnitsOf(format)[unitId];
  AdFormatCallbacks& callbacks = CallbacksOf(format);
  if (unitId.empty()) {
    state = UnitState::Empty;
    callbacks.OnAdLoadFailedEvent.Raise(unitId, AdErrorInfo{-5603, "Invalid ad unit identifier"});
    return;
  }
  // Checked when the load ends, not when it is requested: with the default latencies, a request
  // made together with InitializeSdk succeeds, as the start takes 0.5 s and the load 1 s.
  if (!initialized_) {
    state = UnitState::Empty;
    callbacks.OnAdLoadFailedEvent.Raise(unitId, AdErrorInfo{-5601, "SDK not initialized"});
    return;
  }
  if (!Draw(simulation_.fillRate)) {
    state = UnitState::Empty;
    callbacks.OnAdLoadFailedEvent.Raise(unitId, NoFill());
    return;
  }
  state = UnitState::Ready;
  if (format == Format::Banner && bannerToShow_ == unitId && !bannerView_) {
    bannerView_ = std::make_unique<BannerView>(engine_);
  }
  // The event passes a pointer to this local, so subscribers must copy what they want to keep.
  const AdInfo info = InfoFor(format, unitId);
  callbacks.OnAdLoadedEvent.Raise(unitId, &info);
}

// Certain outcomes draw nothing, so the default simulation leaves the game's own draws untouched.
bool MediationSdk::Draw(float chance) {
  if (chance >= 1.0f) {
    return true;
  }
  if (chance <= 0.0f) {
    return false;
  }
  // With a chance of 0.25, a draw of 0.1 succeeds and one of 0.6 fails.
  return engine_.Rng().Range(0.0f, 1.0f) < chance;
}

void MediationSdk::Show(Format format, const std::string& unitId) {
  const AdInfo info = InfoFor(format, unitId);
  // The refused unit keeps its state, so an ad that was Ready can still be shown later. The
  // failure is queued, so the caller gets no event from inside its own call.
  if (showing_) {
    Schedule(0.0, [this, format, unitId, info] {
      CallbacksOf(format).OnAdDisplayFailedEvent.Raise(unitId, AdErrorInfo{-23, "Another ad is showing"}, &info);
    });
    return;
  }
  if (StateOf(format, unitId) != UnitState::Ready) {
    Log::Warning("MediationSdk: no ad is ready to show for the unit '" + unitId + "'");
    return;
  }
  // Cleared before the draw below, so a failed display uses the ad up too and the unit must be
  // loaded again.
  UnitsOf(format)[unitId] = UnitState::Empty;  // a shown ad is used up
  if (Draw(simulation_.displayFailureRate)) {
    Schedule(0.0, [this, format, unitId, info] {
      CallbacksOf(format).OnAdDisplayFailedEvent.Raise(unitId, AdErrorInfo{-4205, "Ad display failed"}, &info);
    });
    return;
  }
  const AdvertKind kind = format == Format::Rewarded ? AdvertKind::Rewarded : AdvertKind::Interstitial;
  showing_ = ShowingAd{format, unitId,
                       info,   engine_.Clock().Time() + simulation_.adDurationSeconds,
                       false,  std::make_unique<FullscreenAdView>(engine_, kind)};
  // Puts the full duration on the label at once, as the countdown is next updated only in
  // PollInput.
  showing_->view->ShowSecondsLeft(simulation_.adDurationSeconds);
  Schedule(0.0, [this, format, unitId, info] { CallbacksOf(format).OnAdDisplayedEvent.Raise(unitId, &info); });
}

void MediationSdk::Hide() {
  if (!showing_) {
    return;
  }
  // The ad is moved out and showing_ cleared before the event, so a handler can open the next ad
  // right away. The local copy keeps the unit and the information alive for the event. Dropping
  // press_ stops a half-finished press from carrying over to that next ad.
  ShowingAd ad = std::move(*showing_);
  showing_.reset();
  press_.reset();
  ad.view.reset();
  CallbacksOf(ad.format).OnAdHiddenEvent.Raise(ad.unitId, &ad.info);
}

void MediationSdk::AdvanceShowingAd() {
  if (!showing_ || showing_->finished) {
    return;
  }
  const double left = showing_->endTime - engine_.Clock().Time();
  if (left > kTimeSlack) {
    showing_->view->ShowSecondsLeft(static_cast<float>(left));
    return;
  }
  // Set before the event, so the end of the countdown is handled once per ad.
  showing_->finished = true;
  showing_->view->ShowFinished();
  if (showing_->format == Format::Rewarded) {
    // Copied because a handler may close the ad, which would destroy the originals while the event
    // is still being raised.
    const std::string unitId = showing_->unitId;
    const AdInfo info = showing_->info;
    Rewarded.OnAdReceivedRewardEvent.Raise(unitId, AdReward{"coins", 1}, &info);
  }
  // A headless run has nobody to press the close button, so the ad closes itself. Hide does
  // nothing if a handler has already closed it.
  if (engine_.Config().headless) {
    Hide();
  }
}

void MediationSdk::GateInputForFullscreenAd(InputState& state) {
  const FullscreenAdView& view = *showing_->view;
  bool pressed = state.mousePressedThisFrame;
  bool released = state.mouseReleasedThisFrame;
  Vector2 pressAt = state.mousePosition;
  Vector2 releaseAt = pressAt;
  // Mouse and touches are merged into one press and one release. When several touches begin or end
  // in the same frame, the last one in the list counts.
  for (const Touch& touch : state.touches) {
    if (touch.phase == TouchPhase::Began) {
      pressed = true;
      pressAt = touch.position;
    } else if (touch.phase == TouchPhase::Ended) {
      released = true;
      releaseAt = touch.position;
    }
  }
  if (pressed) {
    // Only where the press began is stored, as the release may come frames later. Recording it
    // before the release is handled lets a tap that begins and ends within one frame work.
    press_ = Press{view.IsOverCloseButton(pressAt), view.IsOverCard(pressAt)};
  }
  // A release with no recorded press, such as a button already held when the ad opened, yields
  // nothing.
  const std::optional<Press> press = released ? std::exchange(press_, std::nullopt) : std::nullopt;
  // Nothing of this frame's input reaches the UI or the game while the ad covers them.
  state.touches.clear();
  // The flags are cleared before a release can close the ad, so the same release does not also
  // reach the game beneath.
  state.mousePressedThisFrame = false;
  state.mouseReleasedThisFrame = false;
  if (state.mouseHeld) {
    state.mouseHeld = false;
    holdHidden_ = true;
  }
  if (!press) {
    return;
  }
  // Press and release must both land on the same element; sliding off before letting go cancels. A
  // click on the card only raises the event and leaves the ad open.
  if (press->onClose && view.IsOverCloseButton(releaseAt)) {
    Hide();
  } else if (press->onCard && view.IsOverCard(releaseAt)) {
    const ShowingAd& ad = *showing_;
    CallbacksOf(ad.format).OnAdClickedEvent.Raise(ad.unitId, &ad.info);
  }
}

void MediationSdk::GateInputForBanner(InputState& state) {
  if (!bannerView_) {
    return;
  }
  const Vector2 mouse = state.mousePosition;
  bool clicked = false;
  // A press that starts on the banner belongs to it until released, wherever the mouse goes
  // meanwhile. Presses starting elsewhere pass to the game, even if they end on the banner.
  if (state.mousePressedThisFrame && bannerView_->Covers(mouse)) {
    state.mousePressedThisFrame = false;
    bannerMousePress_ = true;
  }
  if (bannerMousePress_ && state.mouseReleasedThisFrame) {
    state.mouseReleasedThisFrame = false;
    bannerMousePress_ = false;
    // The release is hidden from the game in either case, but counts as a click only over the
    // banner.
    clicked = bannerView_->Covers(mouse);
  }
  if (bannerMousePress_ && state.mouseHeld) {
    state.mouseHeld = false;
    holdHidden_ = true;
  }
  // The predicate also does the tracking: true removes the touch from the game's list, false
  // leaves it there. A finger that began on the banner stays captured by its identifier until it
  // ends or is cancelled.
  std::erase_if(state.touches, [this, &clicked](const Touch& touch) {
    const auto finger = std::find(bannerFingers_.begin(), bannerFingers_.end(), touch.fingerId);
    const bool captured = finger != bannerFingers_.end();
    if (!captured && !(touch.phase == TouchPhase::Began && bannerView_->Covers(touch.position))) {
      return false;
    }
    if (!captured) {
      bannerFingers_.push_back(touch.fingerId);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // A cancelled touch frees the finger without clicking.
      clicked = clicked || (touch.phase == TouchPhase::Ended && bannerView_->Covers(touch.position));
      bannerFingers_.erase(finger);
    }
    return true;
  });
  // Mouse and fingers share one flag, so a frame raises at most one click. The identifier is
  // copied because a handler may call ShowBanner and replace it.
  if (clicked && bannerToShow_) {
    const std::string unitId = *bannerToShow_;
    const AdInfo info = InfoFor(Format::Banner, unitId);
    Banner.OnAdClickedEvent.Raise(unitId, &info);
  }
}

}  // namespace jg
