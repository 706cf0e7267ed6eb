// The stand-in mediation SDK: its timing in game time, its draws from the engine's generator, the
// ads on screen and the input they take from the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads_sdk/fullscreen_ad_view.h"
#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/ads_sdk/mediation_sdk_key.h"
#include "platform/core/application_context.h"
#include "platform/core/engine_system.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// Writes the next frame's input in the input step, ahead of the SDK.
class NextInput : public EngineSystem {
 public:
  // At most one queued action is used per frame. With a press and a release both waiting, the
  // press goes first and the release keeps until the next frame, so the two never share a frame.
  void PollInput() override {
    InputState& state = Input::State();
    state.BeginFrame();
    if (pressAt_) {
      state.mousePosition = *pressAt_;
      state.mousePressedThisFrame = state.mouseHeld = true;
      pressAt_.reset();
    } else if (release_) {
      state.mouseReleasedThisFrame = true;
      state.mouseHeld = false;
      release_ = false;
    }
  }
  void Press(Vector2 at) { pressAt_ = at; }
  void Release() { release_ = true; }

 private:
  std::optional<Vector2> pressAt_;
  bool release_ = false;
};

// What game code sees of the mouse during a frame.
class MouseProbe : public Component {
 public:
  // Copied while the frame runs, since the tests' checks come after it and need what game code was
  // given at that moment.
  void OnFrame() override {
    pressed = Input::GetMouseButtonDown(0);
    held = Input::GetMouseButton(0);
    released = Input::GetMouseButtonUp(0);
  }
  bool pressed = false;
  bool held = false;
  bool released = false;
};

class MediationSdkTest : public ::testing::Test {
 protected:
  // A power of two, so ticks add up without rounding: 32 of them make exactly 0.5 seconds.
  static constexpr float kTick = 1.0f / 64.0f;

  explicit MediationSdkTest(bool headless = true, AdsSimulation simulation = Quick())
      : engine(EngineConfig{.seed = 99, .headless = headless}),
        input(engine.AddSystem<NextInput>()),
        sdk(engine.AddSystem<MediationSdk>(engine, simulation)) {
    // The handlers write to one list, so its order is the order of events across ad kinds.
    // Rewarded ads note only the reward and the close; their loading and display leave no entry.
    sdk.Interstitial.OnAdLoadedEvent.Add([this](const std::string&, const AdInfo*) { calls.push_back("loaded"); });
    sdk.Interstitial.OnAdLoadFailedEvent.Add(
        [this](const std::string&, const AdErrorInfo& error) { calls.push_back("failed " + error.Message); });
    sdk.Interstitial.OnAdDisplayedEvent.Add(
        [this](const std::string&, const AdInfo*) { calls.push_back("displayed"); });
    sdk.Interstitial.OnAdClickedEvent.Add([this](const std::string&, const AdInfo*) { calls.push_back("clicked"); });
    sdk.Interstitial.OnAdHiddenEvent.Add([this](const std::string&, const AdInfo*) { calls.push_back("hidden"); });
    sdk.Rewarded.OnAdReceivedRewardEvent.Add(
        [this](const std::string&, const AdReward&, const AdInfo*) { calls.push_back("reward"); });
    sdk.Rewarded.OnAdHiddenEvent.Add([this](const std::string&, const AdInfo*) { calls.push_back("hidden"); });
  }

  // Start and ShowLoadedInterstitial wait exactly these times, so a change here must be matched
  // there. The other fields keep their defaults.
  static AdsSimulation Quick() {
    AdsSimulation simulation;
    simulation.initLatencySeconds = 0.5f;
    simulation.loadLatencySeconds = 1.0f;
    return simulation;
  }
  void RunSeconds(float seconds) {
    // The cast drops any part of a frame: 0.49 seconds is 31.36 ticks and runs 31, 0.02 is 1.28
    // and runs 1.
    for (int i = 0; i < static_cast<int>(seconds * 64.0f); ++i) engine.RunFrame(kTick);
  }
  void Start() {
    sdk.InitializeSdk();
    RunSeconds(0.5f);
  }
  void ShowLoadedInterstitial() {
    sdk.LoadInterstitial("inter");
    RunSeconds(1.0f);
    sdk.ShowInterstitial("inter");
    RunSeconds(0.1f);
  }
  Vector2 CentreOf(std::string_view name) {
    return engine.Find(name)->GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Press and release take a frame each, so a button's reaction is in place when this returns.
  void Click(Vector2 at) {
    input.Press(at);
    engine.RunFrame(kTick);
    input.Release();
    engine.RunFrame(kTick);
  }

  ApplicationContext context;  // a fresh process's screen and input, for this test alone
  testing::LogCapture log;
  // Must stay above input, sdk and mouse: members are built in declaration order, and those three
  // are references to things this engine makes.
  Engine engine;
  NextInput& input;
  MediationSdk& sdk;
  std::vector<std::string> calls;
  MouseProbe& mouse = engine.CreateObject("probe").AddComponent<MouseProbe>();
};

TEST_F(MediationSdkTest, StartsAndFillsAfterItsLatenciesInGameTime) {
  int started = 0;
  sdk.OnSdkInitializedEvent.Add([&started](const SdkConfiguration&) { ++started; });
  sdk.InitializeSdk();
  sdk.InitializeSdk();
  // 31 ticks, one short of the 0.5 second latency; the next call runs the 32nd and the SDK is up.
  RunSeconds(0.49f);
  EXPECT_FALSE(sdk.IsInitialized());
  RunSeconds(0.02f);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(started, 1);
  sdk.LoadInterstitial("inter");
  sdk.LoadInterstitial("inter");  // one request is out already
  // 62 ticks of the 64 that make up the one-second load; the next call runs the last two.
  RunSeconds(0.98f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(sdk.IsInterstitialReady("inter"));
  RunSeconds(0.04f);
  EXPECT_EQ(calls, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(sdk.IsInterstitialReady("inter"));
  sdk.LoadInterstitial("");
  // Longer than the load latency, so the failure is in whether it is reported at once or after the
  // wait.
  RunSeconds(1.1f);
  EXPECT_EQ(calls.back(), "failed Invalid ad unit identifier");
}

TEST_F(MediationSdkTest, TheFillDrawsComeFromTheEnginesGeneratorSoASeedRepeatsThem) {
  Start();
  AdsSimulation half = sdk.Simulation();
  half.fillRate = 0.5f;
  half.loadLatencySeconds = 0.0f;
  sdk.SetSimulation(half);
  const auto outcomes = [this](const std::string& prefix) {
    calls.clear();
    for (int i = 0; i < 20; ++i) {
      // A fresh id each time keeps an ad loaded earlier from standing in the way of a new request,
      // within a run and between the two. Ids aren't written to calls, so the lists stay
      // comparable.
      sdk.LoadInterstitial(prefix + std::to_string(i));
      RunSeconds(0.05f);
    }
    return calls;
  };
  engine.Rng().Seed(7);
  const std::vector<std::string> first = outcomes("first-");
  engine.Rng().Seed(7);
  EXPECT_EQ(outcomes("again-"), first);
  // With only one kind of outcome the two runs would match whatever the generator did.
  EXPECT_NE(std::count(first.begin(), first.end(), "loaded"), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), "failed No fill"), 0);
}

TEST_F(MediationSdkTest, AFullScreenAdTakesEveryInputAndClosesFromItsButton) {
  Start();
  ShowLoadedInterstitial();
  ASSERT_TRUE(sdk.IsFullscreenAdShowing());
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "displayed"}));
  ASSERT_NE(engine.Find(FullscreenAdView::kCloseButtonName), nullptr);
  EXPECT_NE(engine.Find(FullscreenAdView::kCloseButtonName)->GetComponent<Button>(), nullptr);

  input.Press({540.0f, 300.0f});
  engine.RunFrame(kTick);
  EXPECT_FALSE(mouse.pressed) << "the game sees no press";
  EXPECT_FALSE(mouse.held);
  input.Release();
  engine.RunFrame(kTick);
  EXPECT_FALSE(mouse.released);

  Click(CentreOf("AdCard"));
  EXPECT_EQ(calls.back(), "clicked");
  EXPECT_TRUE(sdk.IsFullscreenAdShowing());
  Click(CentreOf(FullscreenAdView::kCloseButtonName));
  EXPECT_FALSE(sdk.IsFullscreenAdShowing());
  EXPECT_EQ(calls.back(), "hidden");
  engine.RunFrame(kTick);
  EXPECT_EQ(engine.Find(FullscreenAdView::kCloseButtonName), nullptr);
}

TEST_F(MediationSdkTest, HeadlessAdsCloseThemselvesWhenTheCountdownEnds) {
  Start();
  ShowLoadedInterstitial();
  // Six frames have passed since the show call; 307 more make 313, about 4.89 seconds. The next 12
  // bring it to 325, about 5.08, so the countdown must end between the two.
  RunSeconds(4.8f);
  EXPECT_TRUE(sdk.IsFullscreenAdShowing());
  RunSeconds(0.2f);
  EXPECT_FALSE(sdk.IsFullscreenAdShowing());
  EXPECT_EQ(calls.back(), "hidden");
}

class WindowedSdkTest : public MediationSdkTest {
 protected:
  // Not headless, so an ad stays up after its countdown until its close button is clicked.
  WindowedSdkTest() : MediationSdkTest(false) {}
};

TEST_F(WindowedSdkTest, ARewardedVideoRewardsAtTheEndOfItsCountdownAndWaitsForTheClose) {
  Start();
  sdk.LoadRewardedAd("rv");
  RunSeconds(1.0f);
  sdk.ShowRewardedAd("rv");
  RunSeconds(5.1f);
  EXPECT_EQ(calls, std::vector<std::string>{"reward"});
  EXPECT_TRUE(sdk.IsFullscreenAdShowing()) << "a player closes it";
  Click(CentreOf(FullscreenAdView::kCloseButtonName));
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
}

TEST_F(WindowedSdkTest, ARewardedVideoClosedEarlyGrantsNothing) {
  Start();
  sdk.LoadRewardedAd("rv");
  RunSeconds(1.0f);
  sdk.ShowRewardedAd("rv");
  RunSeconds(2.0f);
  Click(CentreOf(FullscreenAdView::kCloseButtonName));
  // Two seconds and these five run well past the countdown, which would have granted the reward
  // had closing not ended it.
  RunSeconds(5.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
}

TEST_F(MediationSdkTest, TheBannerStripShowsOnceLoadedAndKeepsItsPressesFromTheGame) {
  Start();
  int clicks = 0;
  sdk.Banner.OnAdClickedEvent.Add([&clicks](const std::string&, const AdInfo*) { ++clicks; });
  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  sdk.ShowBanner("banner");
  EXPECT_FALSE(sdk.IsBannerShowing()) << "not before its ad has loaded";
  // The earlier ShowBanner is remembered: the strip appears once the ad loads, with no second
  // call.
  RunSeconds(1.1f);
  ASSERT_TRUE(sdk.IsBannerShowing());
  // y counts up from the bottom, so 40 falls within the bottom strip and 1000 lies above it.
  input.Press({540.0f, 40.0f});
  engine.RunFrame(kTick);
  EXPECT_FALSE(mouse.pressed);
  EXPECT_FALSE(mouse.held);
  input.Release();
  engine.RunFrame(kTick);
  EXPECT_FALSE(mouse.released);
  EXPECT_EQ(clicks, 1);
  input.Press({540.0f, 1000.0f});
  engine.RunFrame(kTick);
  EXPECT_TRUE(mouse.pressed) << "above the strip the game has its input";
}

TEST(MediationSdkKeyTest, KeysOfTheRightFormOnly) {
  EXPECT_TRUE(IsWellFormedMediationSdkKey(kTestMediationSdkKey));
  const std::string good(86, 'a');
  EXPECT_TRUE(IsWellFormedMediationSdkKey(good));
  // The strings ending in "=" and in a space have the right 86 characters, so only that last
  // character can fail them; the others fail on length.
  for (const std::string& bad : {std::string(85, 'a'), std::string(87, 'a'), std::string(85, 'a') + "=",
                                 std::string(85, 'a') + " ", std::string()}) {
    EXPECT_FALSE(IsWellFormedMediationSdkKey(bad)) << bad;
  }
}

}  // namespace
}  // namespace jg
