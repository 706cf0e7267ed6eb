#pragma once
// MediationSdk: the desktop stand-in for the advertising mediation SDK. It keeps the calls and the
// per-format callbacks of a real one (start-up, banners, interstitials, rewarded ads) and fills its
// requests from a simulated network, timed by the AdsSimulation values in game time; its chance draws
// come from the engine's random generator, so a seed and a script repeat a run exactly.
//
// Every callback is raised on the main thread, at the start of a frame (the input step), never inside
// the call that asked for it. Full-screen ads are drawn on screen (FullscreenAdView); while one shows
// the game gets no input at all, and a press and release on "AdCloseButton" closes it. A rewarded ad
// watched to the end of its countdown grants the reward (reward received, then hidden); closed earlier
// it grants nothing. Headless runs have no one to press the button, so there an ad closes itself when
// its countdown ends. The banner is a strip at the bottom centre that stays once shown; presses that
// begin on it belong to it.
//
// Add it to the engine right after the input system, so that it can take the input of a frame away
// from the UI and the game before they read it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk/ad_format_callbacks.h"
#include "platform/ads_sdk/ads_simulation.h"
#include "platform/core/engine_system.h"
#include "platform/core/multicast.h"
#include "platform/core/vector.h"

namespace jg {

class BannerView;
class Engine;
class FullscreenAdView;
struct InputState;

enum class BannerPosition { BottomCenter };

class MediationSdk : public EngineSystem {
 public:
  MediationSdk(Engine& engine, AdsSimulation simulation);
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;
  ~MediationSdk() override;

  const AdsSimulation& Simulation() const { return simulation_; }
  // The simulated network can change its mind (tests turn the fill on and off); requests already
  // out keep the latency they were given.
  void SetSimulation(const AdsSimulation& simulation) { simulation_ = simulation; }

  // Start-up.
  bool IsInitialized() const { return initialized_; }
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> identifiers);
  const std::vector<std::string>& TestDeviceAdvertisingIdentifiers() const { return testDevices_; }
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  const std::string& SdkKey() const { return sdkKey_; }
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& UserId() const { return userId_; }
  // Starts the SDK; OnSdkInitializedEvent follows after the start-up latency (never, when the
  // simulation says the SDK does not initialise). A second call changes nothing.
  void InitializeSdk();
  Multicast<const SdkConfiguration&> OnSdkInitializedEvent;

  // The per-format callbacks.
  AdFormatCallbacks Banner;
  AdFormatCallbacks Interstitial;
  AdFormatCallbacks Rewarded;

  // Banners: creating one requests its ad; showing it puts the strip on screen once it has loaded.
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void ShowBanner(const std::string& unitId);
  bool IsBannerShowing() const { return bannerView_ != nullptr; }

  void LoadInterstitial(const std::string& unitId);
  bool IsInterstitialReady(const std::string& unitId) const;
  void ShowInterstitial(const std::string& unitId);

  void LoadRewardedAd(const std::string& unitId);
  bool IsRewardedAdReady(const std::string& unitId) const;
  void ShowRewardedAd(const std::string& unitId);

  // What is on screen.
  bool IsFullscreenAdShowing() const { return showing_.has_value(); }
  // What the close button does, for callers that have no pointer (the app's tests).
  void CloseFullscreenAd();

  // How many requests reached the SDK, by kind; tests check that a call was or was not made.
  struct CallCounts {
    int bannerCreates = 0;
    int bannerShows = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rewardedLoads = 0;
    int rewardedShows = 0;
  };
  const CallCounts& Calls() const { return calls_; }

  void PollInput() override;
  void Present() override;

 private:
  enum class Format { Banner, Interstitial, Rewarded };
  enum class UnitState { Empty, Loading, Ready };

  struct Pending {
    double dueTime;
    std::uint64_t order;
    std::function<void()> run;
  };
  struct ShowingAd {
    Format format;
    std::string unitId;
    AdInfo info;
    double endTime;
    bool finished = false;
    std::unique_ptr<FullscreenAdView> view;
  };
  // A press that began on an ad; the ad keeps it until it is let go.
  struct Press {
    bool onClose = false;
    bool onCard = false;
  };

  AdFormatCallbacks& CallbacksOf(Format format);
  std::map<std::string, UnitState>& UnitsOf(Format format);
  UnitState StateOf(Format format, const std::string& unitId) const;
  AdInfo InfoFor(Format format, const std::string& unitId) const;

  void Schedule(double delaySeconds, std::function<void()> run);
  void RunDuePending();
  void RequestAd(Format format, const std::string& unitId);
  void FinishLoad(Format format, const std::string& unitId);
  bool Draw(float chance);
  void Show(Format format, const std::string& unitId);
  void Hide();
  void AdvanceShowingAd();
  void GateInputForFullscreenAd(InputState& state);
  void GateInputForBanner(InputState& state);

  Engine& engine_;
  AdsSimulation simulation_;
  bool initializeRequested_ = false;
  bool initialized_ = false;
  std::vector<std::string> testDevices_;
  std::string sdkKey_;
  std::string userId_;

  std::map<std::string, UnitState> bannerUnits_;
  std::map<std::string, UnitState> interstitialUnits_;
  std::map<std::string, UnitState> rewardedUnits_;
  std::optional<std::string> bannerToShow_;
  std::unique_ptr<BannerView> bannerView_;
  std::optional<ShowingAd> showing_;
  std::optional<Press> press_;
  std::vector<int> bannerFingers_;
  bool bannerMousePress_ = false;
  bool holdHidden_ = false;

  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
  CallCounts calls_;
};

}  // namespace jg
