/*
 * Checks what a player earns while away: the measurement compares the server time in the config
 * with the last played time in PlayerPrefs and raises a gift of whole minutes times the stat,
 * which is 4 here. The gift can be routed to the offline panel, which credits it plainly or
 * multiplied by a video and only then lets a tap start a round. A test must write or delete the
 * stored time before it calls StartMeasuring, because the comparison happens at the start. The
 * stored time is a float, so present-day values are compared after the same rounding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow/input_manager.h"
#include "game/screens/offline_measure.h"
#include "tests/game/screens/screens_fixture.h"

namespace jg {
namespace {

// A present-day time a float holds exactly (floats step by 128 seconds here).
constexpr std::int64_t kStored = 1699999872;
constexpr const char* kKey = "LAST_PLAYED_EPOCH";

// `gifts` keeps growing across calls to StartMeasuring, so tests that measure several times clear
// it before each start.
class OfflineEarningsTest : public testing::ScreensSceneTest {
 protected:
  // Starts the measurement with this server time; the gifts it raises are kept in `gifts`.
  OfflineMeasure& StartMeasuring(std::int64_t serverEpoch, bool toThePanel = false) {
    // The server time and the listeners are in place before the construction scope closes, so the
    // gift raised at the start finds them.
    qel->AppConf->ServerEpochUTC = serverEpoch;
    OfflineMeasure* measure = nullptr;
    {
      Engine::ConstructionScope scene(engine);
      measure = &engine.CreateObject("OfflineMeasure").AddComponent<OfflineMeasure>();
      measure->OnOfflineGift.AddCall([this](int gift) { gifts.push_back(gift); });
      if (toThePanel) {
        measure->OnOfflineGift.AddCall(offline, &OfflineGainsPanel::OfflineRewardReceived);
      }
    }
    // The touch event is shared, so listeners are counted against this baseline, taken just before
    // the frame in which the game may begin to listen.
    listenersBefore = InputManager::OnTouchBegan.Count();
    Step();
    return *measure;
  }
  // The cast comes before the subtraction, so that a drop in listeners would read as a negative
  // number.
  int ListenersAdded() const { return static_cast<int>(InputManager::OnTouchBegan.Count()) - listenersBefore; }

  std::vector<int> gifts;
  int listenersBefore = 0;
};

// Minutes round down, also below zero: 59 s is 0 minutes, -1 s is -1 minute and so -4, and 10800 s
// is 180 minutes, 180 * 4 = 720.
TEST_F(OfflineEarningsTest, TheGiftIsTheWholeMinutesAwayTimesTheStat) {
  const struct {
    std::int64_t away;
    int gift;
  } cases[] = {{59, 0}, {60, 4}, {-1, -4}, {10800, 720}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    gifts.clear();
    // Cleared for each case, so the two log counts after the loop see only the last one,
    // 1699999872 + 10800 = 1700010672.
    log.entries.clear();
    PlayerPrefs::SetFloat(kKey, static_cast<float>(kStored));
    OfflineMeasure& measure = StartMeasuring(kStored + c.away);
    EXPECT_EQ(gifts, std::vector<int>{c.gift}) << "raised exactly once";
    EXPECT_EQ(measure.LastRegisteredEpoch(), kStored + c.away);
    EXPECT_EQ(PlayerPrefs::GetFloat(kKey), static_cast<float>(kStored + c.away));
    // A measurement left alive would go on following the server time and writing the same key
    // during the next case.
    engine.Destroy(measure.Object());
    Step();
  }
  EXPECT_EQ(CountInfo("OfflineMeasure _configJson.ServerEpochUTC 1700010672 _lastRegisteredEpoch 1699999872"), 1);
  EXPECT_EQ(CountInfo("minsPassed 180 player.PlayerStatsObj.Offline/100) 720"), 1);
}

// Reading the start time back through the float would invent an absence: 1700000060 is stored as
// 1700000000, a minute earlier, and would pay 4, while 1700000127 is stored one second ahead and
// would give -4.
TEST_F(OfflineEarningsTest, AFirstStartIsNeverAwayWhereverTheFloatWouldRoundItsTime) {
  // 1700000000 is a whole number of the float's 128 s steps: +60 and +63 round down by a minute,
  // +64 and +127 round up, +37 stays within the minute.
  for (const std::int64_t serverEpoch :
       {1700000000LL, 1700000037LL, 1700000060LL, 1700000063LL, 1700000064LL, 1700000127LL}) {
    SCOPED_TRACE(serverEpoch);
    gifts.clear();
    log.entries.clear();
    // The previous pass has stored a time, so the key must go for this start to count as a first
    // one.
    PlayerPrefs::DeleteKey(kKey);
    OfflineMeasure& measure = StartMeasuring(serverEpoch);
    EXPECT_EQ(gifts, std::vector<int>{0});
    EXPECT_EQ(measure.MinutesPassed(), 0);
    EXPECT_EQ(measure.LastRegisteredEpoch(), serverEpoch);
    EXPECT_EQ(CountInfo("minsPassed 0 player.PlayerStatsObj.Offline/100) 0"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey(kKey)) << "the next start measures from here";
    engine.Destroy(measure.Object());
    Step();
  }
}

// Taken as a time, zero would mean an absence since 1970: over 28 million minutes, or more than
// 113 million at 4 a minute. The smallest case is above zero yet still holds no whole second.
TEST_F(OfflineEarningsTest, AStoredValueThatIsNoTimeReadsAsAFirstStart) {
  const struct {
    const char* name;
    float stored;
  } cases[] = {{"minus one", -1.0f}, {"minus five", -5.0f}, {"zero", 0.0f}, {"the smallest float", 1e-30f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gifts.clear();
    PlayerPrefs::SetFloat(kKey, c.stored);
    OfflineMeasure& measure = StartMeasuring(kStored);
    EXPECT_EQ(gifts, std::vector<int>{0});
    EXPECT_EQ(PlayerPrefs::GetFloat(kKey), static_cast<float>(kStored));
    engine.Destroy(measure.Object());
    Step();
  }
  gifts.clear();
  PlayerPrefs::SetString(kKey, "inf");  // a row the store cannot read as a float
  StartMeasuring(kStored);
  EXPECT_EQ(gifts, std::vector<int>{0});
}

TEST_F(OfflineEarningsTest, AStoredTimeAheadOfTheServerPaysNothingAndIsReplaced) {
  PlayerPrefs::SetFloat(kKey, 4102444800.0f);  // 2100
  OfflineMeasure& measure = StartMeasuring(kStored);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_LE(gifts[0], 0);
  EXPECT_EQ(PlayerPrefs::GetFloat(kKey), static_cast<float>(kStored));

  // The server time going back while the game runs replaces the stored one as well.
  qel->AppConf->ServerEpochUTC = kStored - 1000;
  Step();
  EXPECT_EQ(measure.LastRegisteredEpoch(), kStored - 1000);
  EXPECT_EQ(PlayerPrefs::GetFloat(kKey), static_cast<float>(kStored - 1000));
}

// Present-day floats are 128 s apart, so the stored value cannot show a change of 10 s. The test
// deletes the key instead and takes its return as proof of a write.
TEST_F(OfflineEarningsTest, TheStoredTimeFollowsTheServerOnlyPastTenSeconds) {
  PlayerPrefs::SetFloat(kKey, static_cast<float>(kStored));
  OfflineMeasure& measure = StartMeasuring(kStored);
  PlayerPrefs::DeleteKey(kKey);
  qel->AppConf->ServerEpochUTC = kStored + 10;
  Step();
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey)) << "10 s is not past 10";
  // The gap is counted from the last registered time, still kStored because the 10 s change was
  // not taken over.
  qel->AppConf->ServerEpochUTC = kStored + 11;
  Step();
  EXPECT_TRUE(PlayerPrefs::HasKey(kKey));
  EXPECT_EQ(measure.LastRegisteredEpoch(), kStored + 11);
}

// A server time of -1 means there is none. A gift of 0 is still raised, and the stored time stays
// untouched until a real one replaces it.
TEST_F(OfflineEarningsTest, WithoutAServerTimeNothingIsReadOrWrittenUntilOneArrives) {
  PlayerPrefs::SetFloat(kKey, 12345.0f);
  StartMeasuring(-1);
  EXPECT_EQ(gifts, std::vector<int>{0});
  EXPECT_EQ(PlayerPrefs::GetFloat(kKey), 12345.0f);
  qel->AppConf->ServerEpochUTC = kStored;
  Step();
  EXPECT_EQ(PlayerPrefs::GetFloat(kKey), static_cast<float>(kStored)) << "that absence is never paid";
}

// Unlike -1, zero counts as a server time: the absence becomes about minus 28 million minutes, so
// the gift is negative, the panel stays closed and zero is stored.
TEST_F(OfflineEarningsTest, AServerTimeOfZeroPaysNothingAndStoresZero) {
  PlayerPrefs::SetFloat(kKey, static_cast<float>(kStored));
  StartMeasuring(0, /*toThePanel=*/true);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_LT(gifts[0], 0);
  EXPECT_EQ(PlayerPrefs::GetFloat(kKey), 0.0f);
  EXPECT_FALSE(offlinePanel.ActiveSelf());
}

// 30 s is no whole minute, so the gift is 0. The panel is skipped and the game starts listening
// for the tap right away.
TEST_F(OfflineEarningsTest, NoGiftLetsTheFirstTapStartARoundAtOnce) {
  PlayerPrefs::SetFloat(kKey, static_cast<float>(kStored));
  StartMeasuring(kStored + 30, /*toThePanel=*/true);
  EXPECT_FALSE(offlinePanel.ActiveSelf());
  EXPECT_TRUE(gameManager->IsListening());
  EXPECT_EQ(ListenersAdded(), 1);
}

class OfflineGainsPanelTest : public OfflineEarningsTest {
 protected:
  // A failed ASSERT leaves only this helper; the calling test carries on after it.
  void OfferThreeHours() {
    PlayerPrefs::SetFloat(kKey, static_cast<float>(kStored));
    StartMeasuring(kStored + 10800, /*toThePanel=*/true);
    ASSERT_TRUE(offlinePanel.ActiveSelf());
    Step();  // the panel's first frame
    EXPECT_EQ(ListenersAdded(), 0) << "no round before the gift is settled";
    EXPECT_EQ(offline->rewardText->Text(), "720 EVO");
  }
};

// The video pays 2 * 720 = 1440 in place of the plain gift, not on top of it as at the end of a
// round.
TEST_F(OfflineGainsPanelTest, AWatchedVideoCreditsTheMultipliedGiftWithoutASound) {
  OfferThreeHours();
  const std::size_t sounds = silent->Records().size();
  offlineVideo->ShowRv();
  SitOutTheAd();
  EXPECT_FALSE(offlinePanel.ActiveSelf());
  EXPECT_EQ(Balance(), 80.0f + 1440.0f);
  EXPECT_TRUE(SoundLog(sounds).empty());
  EXPECT_EQ(ListenersAdded(), 1);
  EXPECT_EQ(CountInfo("OfflineRewardReceived reward = 720"), 1);
}

TEST_F(OfflineGainsPanelTest, ClaimOrAVideoClosedEarlyCreditsThePlainGiftWithItsSound) {
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "video closed early" : "claim");
    // Read on each pass, because the claim of the first pass has already raised the balance by
    // 720.
    const float before = Balance();
    OfferThreeHours();
    if (video) {
      offlineVideo->ShowRv();
      Step();
      sdk.CloseFullscreenAd();
      Step(2);
    } else {
      offline->Claim();
    }
    EXPECT_FALSE(offlinePanel.ActiveSelf());
    EXPECT_EQ(Balance(), before + 720.0f);
    EXPECT_EQ(SoundLog().back(), "play money_collect");
    EXPECT_EQ(ListenersAdded(), 1);
  }
}

// 185 = 3 * 60 + 5, and 3000 = 2 * 1440 + 2 * 60. From a day upward the text moves to days and
// hours.
TEST(OfflineGainsPanelAwayText, SaysHowLongThePlayerWasAway) {
  EXPECT_EQ(OfflineGainsPanel::AwayText(45), "45 min");
  EXPECT_EQ(OfflineGainsPanel::AwayText(185), "3 h 5 min");
  EXPECT_EQ(OfflineGainsPanel::AwayText(3000), "2 d 2 h");
}

}  // namespace
}  // namespace jg
