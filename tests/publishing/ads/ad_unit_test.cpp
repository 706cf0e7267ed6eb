// The ad units on the stand-in SDK: status, reports, the growing retry delay, reloads after closes,
// display failures, and the adapters' subscriptions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "publishing/ads/app_lovin_banner.h"
#include "publishing/ads/app_lovin_inter.h"
#include "publishing/ads/app_lovin_rv.h"
#include "publishing/ads/not_implemented_error.h"
#include "tests/publishing/ads/ads_fixture.h"

namespace jg {
namespace {

using testing::ReceivedEvent;

// Which frames asked the SDK for an interstitial, counted from the test's first frame.
struct LoadWatcher {
  const MediationSdk& sdk;
  // How many of the SDK's requests are already in frames; the SDK's own total only has to be
  // compared with it.
  int seen = 0;
  std::vector<std::int64_t> frames;
  void Check() {
    // Requests made since the last check all get the current frame number, so the numbers are
    // exact only if Check runs after every frame and straight after any call that may load.
    for (; seen < sdk.Calls().interstitialLoads; ++seen) frames.push_back(Time::FrameCount());
  }
  // The given function must advance one frame of 1/64 s. The frame count is cut down to a whole
  // number: 12.1 s gives 774 frames.
  void RunSeconds(const std::function<void()>& frame, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0f); ++i) {
      frame();
      Check();
    }
  }
};

class AdUnitTest : public testing::AdsTest {
 public:
  // Public because the case tables below call it from outside the class. Each unit gets an object
  // of its own, and loading is left to the test.
  template <class Unit>
  Unit& AddUnit(const std::string& unitId = "unit-1") {
    Unit& unit = engine.CreateObject("QelManager").AddComponent<Unit>();
    unit.Init(unitId);
    return unit;
  }

 protected:
  void SetFill(float fillRate) {
    // Reads the current settings back and changes one field, so the latencies and other rates stay
    // as they were.
    AdsSimulation simulation = sdk.Simulation();
    simulation.fillRate = fillRate;
    sdk.SetSimulation(simulation);
  }
  // An interstitial on an SDK that fills nothing, asked for its first ad.
  AppLovinInter& StartUnfilledInter(LoadWatcher& loads) {
    StartSdk();
    // The fill rate has to be 0 before the first request goes out, or that request could succeed.
    SetFill(0.0f);
    AppLovinInter& inter = AddUnit<AppLovinInter>();
    inter.LoadAd();
    // Checked before any frame runs, so the first entry is the very frame of the request.
    loads.Check();
    return inter;
  }
};

TEST_F(AdUnitTest, FailedLoadsRetryAfterCountTimesFourSecondsAndALoadResetsTheCount) {
  LoadWatcher loads{sdk, 0, {}};
  AppLovinInter& inter = StartUnfilledInter(loads);
  // The third failure is due 1 + 256 + 1 + 512 + 1 = 771 frames after the first request. The cap
  // of 1600 frames ends the loop if the retries stop coming.
  for (int frame = 0; frame < 64 * 25 && inter.NumberOfFailes() < 3; ++frame) {
    Run(1);
    loads.Check();
  }
  ASSERT_EQ(inter.NumberOfFailes(), 3);
  // Filling starts only after the third failure, so the fourth request, twelve seconds later, is
  // the one that succeeds. The extra 0.1 s leaves room for its answer.
  SetFill(1.0f);
  loads.RunSeconds([this] { Run(1); }, 12.1f);
  ASSERT_EQ(loads.frames.size(), 4u);
  // The SDK answers one frame after each request; the retry waits from that answer.
  EXPECT_EQ(loads.frames[1] - loads.frames[0], 1 + 4 * 64);
  EXPECT_EQ(loads.frames[2] - loads.frames[1], 1 + 8 * 64);
  EXPECT_EQ(loads.frames[3] - loads.frames[2], 1 + 12 * 64);
  EXPECT_TRUE(inter.IsReady());
  EXPECT_EQ(inter.NumberOfFailes(), 0);

  // Used up by a show, then a failure again: back to the first wait.
  SetFill(0.0f);
  ASSERT_TRUE(inter.Show());
  Run(2);
  sdk.CloseFullscreenAd();
  // Closing the ad asks for the next one within the call, so the reload is recorded before another
  // frame passes. It is the fifth request, and its retry the sixth.
  loads.Check();
  const std::int64_t reloadFrame = loads.frames.back();
  loads.RunSeconds([this] { Run(1); }, 4.1f);
  ASSERT_EQ(loads.frames.size(), 6u);
  EXPECT_EQ(loads.frames[5] - reloadFrame, 1 + 4 * 64);

  const std::vector<ReceivedEvent> failures = EventsNamed("AD_FAILED_INTER");
  // At least four, because the retry after the reload has usually failed as well by now: its
  // answer comes 258 frames after the reload and 262 were run.
  ASSERT_GE(failures.size(), 4u);
  const std::vector<std::string> values = {failures[0].value, failures[1].value, failures[2].value, failures[3].value};
  // The fourth value is 1 again because the successful load in between reset the count.
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "1"}));
  EXPECT_EQ(failures[0].comment, "error message: No fill");
  EXPECT_EQ(EventsNamed("AD_LOADED_INTER"), (std::vector<ReceivedEvent>{{"AD_LOADED_INTER", "-1", ""}}));
}

TEST_F(AdUnitTest, APauseHoldsTheRetryWait) {
  LoadWatcher loads{sdk, 0, {}};
  AppLovinInter& inter = StartUnfilledInter(loads);
  // The failure arrives in the first of these 128 frames, so 127 frames of the 256-frame wait are
  // used up before the pause.
  loads.RunSeconds([this] { Run(1); }, 2.0f);
  ASSERT_EQ(inter.NumberOfFailes(), 1);
  engine.SetApplicationPaused(true);
  // The frame counter goes on during a pause, so these 640 frames show up in the gap between the
  // requests although the wait stands still.
  loads.RunSeconds([this] { Run(1); }, 10.0f);
  EXPECT_EQ(loads.frames.size(), 1u) << "no retry while the application is paused";
  engine.SetApplicationPaused(false);
  // 129 frames of the wait are left, and 2.2 s gives 140.
  loads.RunSeconds([this] { Run(1); }, 2.2f);
  ASSERT_EQ(loads.frames.size(), 2u);
  // The answer a frame after the request, four seconds of play, and the ten paused seconds on top.
  EXPECT_EQ(loads.frames[1] - loads.frames[0], 1 + 4 * 64 + 10 * 64);
}

TEST_F(AdUnitTest, TwoBannerFailuresReportOneAndTwoWithTheSdksMessage) {
  StartSdk();
  SetFill(0.0f);
  AppLovinBanner& banner = AddUnit<AppLovinBanner>();
  banner.LoadAd();
  // The first answer, the retry 256 frames later and its answer take 258 of these 262 frames. The
  // next wait is eight seconds, so no third failure can slip in.
  RunSeconds(4.1f);
  EXPECT_EQ(EventsNamed("AD_FAILED_BANNER"),
            (std::vector<ReceivedEvent>{{"AD_FAILED_BANNER", "1", "error message: No fill"},
                                        {"AD_FAILED_BANNER", "2", "error message: No fill"}}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AppLovinBanner OnAdFailed arg1 unit-1 error: No fill"));
  EXPECT_FALSE(banner.IsReady());
}

// The interstitial and the rewarded video share their show and close path.
struct FullscreenCase {
  const char* name;
  // Builds the unit inside the running test and hands it back as its base type, which lets one
  // test body drive both kinds.
  std::function<QelAdBase&(AdUnitTest&)> add;
  const char* closedEvent;
  // Both adapters log the same handler name, so the class name in front tells them apart.
  const char* failedToDisplayLog;
  // Reads the load counter of the unit's own kind, as the SDK counts interstitials and rewarded
  // videos separately.
  std::function<int(const MediationSdk&)> loads;
};

class FullscreenUnitTest : public AdUnitTest, public ::testing::WithParamInterface<FullscreenCase> {};

TEST_P(FullscreenUnitTest, NotReadyUntilLoadedThenADisplayFailureClosesWithoutReward) {
  StartSdk();
  AdsSimulation failing = sdk.Simulation();
  // Affects showing only; the load below still succeeds.
  failing.displayFailureRate = 1.0f;
  sdk.SetSimulation(failing);
  QelAdBase& unit = GetParam().add(*this);
  int closed = 0;
  int rewarded = 0;
  unit.OnAdClosedEvent.Add([&closed] { ++closed; });
  unit.OnRewardedReceived.Add([&rewarded] { ++rewarded; });
  EXPECT_FALSE(unit.IsReady());
  unit.LoadAd();
  EXPECT_FALSE(unit.IsReady()) << "not before the SDK has answered";
  Run(1);
  ASSERT_TRUE(unit.IsReady());
  const int loadsBefore = GetParam().loads(sdk);
  // True because the SDK had a loaded ad to show. That the display failed is known only a frame
  // later, and it arrives as a close.
  EXPECT_TRUE(unit.Show());
  EXPECT_EQ(unit.CurrentStatus, AdStatus::Ready) << "showing does not change the status";
  Run(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(unit.CurrentStatus, AdStatus::Idle);
  EXPECT_EQ(GetParam().loads(sdk), loadsBefore + 1) << "a close reloads at once";
  EXPECT_TRUE(log.Contains(LogLevel::Info, GetParam().failedToDisplayLog));
  EXPECT_EQ(EventsNamed(GetParam().closedEvent), (std::vector<ReceivedEvent>{{GetParam().closedEvent, "-1", ""}}));
  EXPECT_FALSE(unit.Show()) << "the SDK has no ad to show until the reload answers";
}

INSTANTIATE_TEST_SUITE_P(
    Units, FullscreenUnitTest,
    ::testing::Values(FullscreenCase{"Inter",
                                     [](AdUnitTest& test) -> QelAdBase& { return test.AddUnit<AppLovinInter>(); },
                                     "AD_CLOSED_INTER", "AppLovinInter OnInterstitialAdFailedToDisplayEvent unit-1",
                                     [](const MediationSdk& sdk) { return sdk.Calls().interstitialLoads; }},
                      FullscreenCase{"Rv", [](AdUnitTest& test) -> QelAdBase& { return test.AddUnit<AppLovinRv>(); },
                                     "AD_CLOSED_RV", "AppLovinRv OnInterstitialAdFailedToDisplayEvent unit-1",
                                     [](const MediationSdk& sdk) { return sdk.Calls().rewardedLoads; }}),
    [](const ::testing::TestParamInfo<FullscreenCase>& info) { return std::string(info.param.name); });

TEST_F(AdUnitTest, ARewardedVideoWatchedToTheEndRewardsBeforeItCloses) {
  StartSdk();
  AppLovinRv& rv = AddUnit<AppLovinRv>();
  std::vector<std::string> order;
  rv.OnRewardedReceived.Add([&order] { order.push_back("reward"); });
  rv.OnAdClosedEvent.Add([&order] { order.push_back("closed"); });
  rv.LoadAd();
  Run(1);
  ASSERT_TRUE(rv.Show());
  // Has to outlast the simulated video, or neither event would have come yet.
  RunSeconds(5.1f);
  // The order matters to listeners that settle everything at the close, as the rewarded-video
  // button does: the reward must be known by then.
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnAdReceivedRewardEvent"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AppLovinRv OnRVHiddenEvent unit-1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AppLovinRv OnAdDisplayedEvent unit-1  0.021"));
}

TEST_F(AdUnitTest, DestroyedAdaptersLeaveNoSubscriptionBehind) {
  StartSdk();
  AppLovinBanner& banner = AddUnit<AppLovinBanner>();
  AppLovinInter& inter = AddUnit<AppLovinInter>();
  AppLovinRv& rv = AddUnit<AppLovinRv>();
  // These totals prove that the adapters did subscribe, so the zeros below mean something. An
  // adapter that handles one more event changes its number here.
  EXPECT_EQ(sdk.Banner.SubscriberCount(), 3u);
  EXPECT_EQ(sdk.Interstitial.SubscriberCount(), 6u);
  EXPECT_EQ(sdk.Rewarded.SubscriberCount(), 7u);
  for (QelAdBase* unit : std::vector<QelAdBase*>{&banner, &inter, &rv}) engine.Destroy(unit->Object());
  Run(1);
  EXPECT_EQ(sdk.Banner.SubscriberCount(), 0u);
  EXPECT_EQ(sdk.Interstitial.SubscriberCount(), 0u);
  EXPECT_EQ(sdk.Rewarded.SubscriberCount(), 0u);
  const std::size_t logged = log.entries.size();
  // The events are raised by hand with the id the adapters had used. A handler left behind would
  // write to the log, so an unchanged log size shows that none ran.
  const AdInfo info;
  sdk.Interstitial.OnAdHiddenEvent.Raise("unit-1", &info);
  sdk.Rewarded.OnAdReceivedRewardEvent.Raise("unit-1", AdReward{"coins", 1}, &info);
  EXPECT_EQ(log.entries.size(), logged) << "no handler of a destroyed adapter ran";
}

// A bare unit type only names a kind of unit; the adapters do the work.
template <class Unit>
void ExpectEveryOperationUnimplemented(Engine& engine) {
  Unit& unit = engine.CreateObject("bare").AddComponent<Unit>();
  EXPECT_THROW(unit.LoadAd(), NotImplementedError);
  EXPECT_THROW(unit.Show(), NotImplementedError);
  // Called directly and not through Destroy, so that the exception reaches this check.
  EXPECT_THROW(unit.OnDestroyed(), NotImplementedError) << "the teardown";
  // The status can be asked without an adapter; it answers false and does not throw.
  EXPECT_FALSE(unit.IsReady());
}

TEST_F(AdUnitTest, BareUnitTypesFailAsNotImplemented) {
  ExpectEveryOperationUnimplemented<QelBanner>(engine);
  ExpectEveryOperationUnimplemented<QelInter>(engine);
  ExpectEveryOperationUnimplemented<QelRewarded>(engine);
}

}  // namespace
}  // namespace jg
