/*
 * Drives the end-of-round panel through declines, watched videos and videos closed early, and
 * compares the balance, log lines and sounds that result. The usual path is to open the payout
 * with a take, step frames so the panel and its video button run, press or show, then step again
 * until any ad has gone. Interstitial pacing hangs on two shared settings, RemoteConf::InterFreq
 * (N) and the config's show_inter_freq (F), so the pacing tests set N before their first decline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/remote_conf.h"
#include "tests/game/screens/screens_fixture.h"

namespace jg {
namespace {

class EndRoundPanelTest : public testing::ScreensSceneTest {
 protected:
  // Declines the payouts of `rounds` rounds of 100 each; returns the declines that brought an
  // interstitial. Every decline must end with the take paid and the panel closed.
  std::vector<int> DeclineRounds(int rounds) {
    // Round numbers start at 1 in each call, so a test that declines one round at a time gets {1}
    // for an interstitial, whatever was declined before.
    std::vector<int> withInter;
    for (int round = 1; round <= rounds; ++round) {
      // Read afresh each round, because each decline raises the balance by 100.
      const float before = Balance();
      OpenPayout(100);
      Step();
      payout->NoThanksPressed();
      Step();
      if (sdk.IsFullscreenAdShowing()) {
        withInter.push_back(round);
        EXPECT_TRUE(endOfRoundPanel.ActiveSelf()) << "the payout waits for the interstitial";
        EXPECT_EQ(Balance(), before);
        SitOutTheAd();
      }
      EXPECT_FALSE(endOfRoundPanel.ActiveSelf()) << "decline " << round;
      EXPECT_EQ(Balance(), before + 100.0f) << "decline " << round;
      Step(2);
    }
    return withInter;
  }
};

// An interstitial needs both counts: declines since the last one must reach F, and declines in
// total must reach N. With N=2 and F=3, decline 2 satisfies N but not F, decline 3 satisfies both,
// and the first count then restarts, giving 6 and 9.
TEST_F(EndRoundPanelTest, InterstitialsComeAtTheLargerOfNAndFThenEveryF) {
  const struct {
    int n;
    int f;
    int declines;
    std::vector<int> withInter;
  } cases[] = {
      {2, 2, 6, {2, 4, 6}},
      {2, 3, 9, {3, 6, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "N=" << c.n << " F=" << c.f);
    RemoteConf::InterFreq = c.n;
    qel->AppConf->show_inter_freq = c.f;
    // A fresh panel per case: its counters live as long as the component.
    endOfRoundPanel.SetActive(false);
    engine.Destroy(*payout);
    Step();
    // OpenPayout and DeclineRounds act through `payout`, so it must be pointed at the new
    // component before the next round.
    payout = &endOfRoundPanel.AddComponent<EndRoundPanel>();
    // Only the video button is wired again; the other references the old component held are not
    // set here.
    payout->rvButton = *payoutVideo;
    EXPECT_EQ(DeclineRounds(c.declines), c.withInter);
  }
}

// With N=F=2, decline 2 is due but finds the unit not ready. Its count is kept rather than
// restarted, so decline 3 is still due and shows the ad.
TEST_F(EndRoundPanelTest, ADeclineWhileTheInterstitialIsNotReadyPaysAtOnceAndTheNextShowsIt) {
  RemoteConf::InterFreq = 2;
  EXPECT_TRUE(DeclineRounds(1).empty());
  Inter().CurrentStatus = AdStatus::Idle;  // still loading, say
  EXPECT_TRUE(DeclineRounds(1).empty()) << "decline 2 pays at once";
  Inter().CurrentStatus = AdStatus::Ready;
  EXPECT_EQ(DeclineRounds(1), std::vector<int>{1}) << "decline 3 shows it";
}

// Decline 1 only counts. Decline 2 is due and the unit claims to be ready, so the panel asks for
// an ad and holds back the pay, but no ad opens. The request has already restarted the count, so
// the next press counts 1, below 2, and pays.
TEST_F(EndRoundPanelTest, AnInterstitialTheSdkRefusesLeavesThePanelOpenUntilTheNextDecline) {
  RemoteConf::InterFreq = 2;
  DeclineRounds(1);
  // The unit believes it is ready, the SDK has nothing to show.
  sdk.SetSimulation([] {
    AdsSimulation none = testing::QuickAds();
    none.fillRate = 0.0f;
    return none;
  }());
  // Uses up the interstitial that is already loaded; at a fill rate of zero no other replaces it.
  sdk.ShowInterstitial("inter-unit");
  SitOutTheAd();
  // Written after those frames have run, so that nothing the unit does in them overwrites it.
  Inter().CurrentStatus = AdStatus::Ready;
  const float before = Balance();
  OpenPayout(100);
  payout->NoThanksPressed();
  Step(5);
  EXPECT_FALSE(sdk.IsFullscreenAdShowing());
  EXPECT_TRUE(endOfRoundPanel.ActiveSelf()) << "no close comes, so the panel stays with its buttons";
  EXPECT_EQ(Balance(), before);
  payout->NoThanksPressed();
  EXPECT_FALSE(endOfRoundPanel.ActiveSelf()) << "dismiss count 1 is below the frequency: paid";
  EXPECT_EQ(Balance(), before + 100.0f);
}

// The multiplied take comes on top of the plain one: 80 + 2 * 100 = 280, then 280 + 100 = 380, so
// a watched video is worth three takes here.
TEST_F(EndRoundPanelTest, AWatchedVideoPaysTheMultipliedTakeThenTheTake) {
  OpenPayout(100);
  Step();
  ASSERT_TRUE(payoutVideo->GetComponent<Button>()->Interactable());
  // Both marks are taken after the opening, so the win sound and earlier balance lines stay out of
  // the comparisons below.
  const std::size_t sounds = silent->Records().size();
  const std::size_t lines = BalanceLines().size();
  payoutVideo->ShowRv();
  SitOutTheAd();  // headless: the countdown ends, the reward is granted, the video closes
  EXPECT_FALSE(endOfRoundPanel.ActiveSelf());
  const std::vector<std::string> balance = BalanceLines();
  ASSERT_EQ(balance.size(), lines + 2);
  EXPECT_EQ(balance[lines], "Changing players balance from 80 to 280");
  EXPECT_EQ(balance[lines + 1], "Changing players balance from 280 to 380");
  EXPECT_EQ(SoundLog(sounds), std::vector<std::string>{"play money_collect"});
  EXPECT_EQ(CountInfo("EndRoundPanel OnRvShown shouldGiveReward = True rewardMultiplier = 2"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE"), 380.0f);
}

TEST_F(EndRoundPanelTest, AVideoClosedEarlyPaysThePlainTake) {
  OpenPayout(100);
  Step();
  payoutVideo->ShowRv();
  Step();
  ASSERT_TRUE(sdk.IsFullscreenAdShowing());
  sdk.CloseFullscreenAd();
  Step(2);
  EXPECT_FALSE(endOfRoundPanel.ActiveSelf());
  EXPECT_EQ(BalanceLines().back(), "Changing players balance from 80 to 180");
  EXPECT_EQ(CountSound("play money_collect"), 0);
}

// The count runs for half a second: after a quarter of a second it shows 1500 * 0.25 / 0.5 = 750.
// The 20 further frames carry it past the end, where the full 1500 is shortened to 1.5K.
TEST_F(EndRoundPanelTest, TheTakeCountsUpInTheShortFormatWithConfettiAndAWin) {
  OpenPayout(1500);
  EXPECT_TRUE(confetti.ActiveSelf());
  EXPECT_EQ(CountSound("play win"), 1);
  Step();
  EXPECT_EQ(payoutText->Text(), "0 EVO") << "the first frame of the count";
  Step(16);  // a quarter of a second
  EXPECT_EQ(payoutText->Text(), "750 EVO");
  Step(20);
  EXPECT_EQ(payoutText->Text(), "1.5K EVO");
  EXPECT_FALSE(payout->IsCountingUp());
  payout->NoThanksPressed();
  EXPECT_FALSE(confetti.ActiveSelf());
  EXPECT_TRUE(PanelShown(upgradesPanel)) << "closing reopens the shop";
}

// The component still holds a take of 100 after the video has paid. An interstitial shown straight
// through the ad manager must not pass for one that a decline requested, or its close would add
// that 100 again.
TEST_F(EndRoundPanelTest, AnInterstitialThePanelDidNotAskForPaysNothing) {
  RemoteConf::InterFreq = 2;
  OpenPayout(100);
  Step();
  payoutVideo->ShowRv();
  SitOutTheAd();
  const float afterVideo = Balance();
  // Some other interstitial comes and goes while the video's take is still on the panel.
  ads->ShowInter();
  Step();
  ASSERT_TRUE(sdk.IsFullscreenAdShowing());
  SitOutTheAd();
  EXPECT_EQ(Balance(), afterVideo);
}

}  // namespace
}  // namespace jg
