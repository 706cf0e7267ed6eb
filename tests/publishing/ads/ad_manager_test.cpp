// The ad manager on the stand-in SDK: the start of mediation, the configuration's unit ids, the
// already-started path, the banner's auto-show and show requests for units that are not ready.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "publishing/ads/qel_banner.h"
#include "publishing/ads/qel_inter.h"
#include "publishing/ads/qel_rewarded.h"
#include "publishing/core/qel_user.h"
#include "tests/publishing/ads/ads_fixture.h"

namespace jg {
namespace {

using testing::ReceivedEvent;

class AdManagerTest : public testing::AdsRootTest {
 protected:
  // Passed down because the AdsRootTest constructor is what sets AutoShowBanner. The default here
  // is true, while the fixture's own default is false.
  explicit AdManagerTest(bool autoShowBanner = true) : AdsRootTest(autoShowBanner) {}

  int initialisations = 0;
  // As a member initialiser this runs after the base constructor has created ads and before any
  // test body, so no start report can be missed.
  SubscriptionId watcher = ads->OnAdsInit.Add([this] { ++initialisations; });
};

TEST_F(AdManagerTest, StartsTheSdkWithTheConfigurationsUnitsAndLoadsThemOnceItIsUp) {
  QelEvent::User = std::make_shared<QelUser>();
  Run(1);  // the root's first frame: "SESSION_START"
  // A different id is put in first to show that the configuration's id replaces it.
  ads->AndroidBannerId = "scene-banner";
  ads->InitMediation(testing::ConfigWithUnits());
  EXPECT_EQ(ads->AndroidBannerId, "banner-unit");
  EXPECT_EQ(ads->AndroidInterId, "inter-unit");
  EXPECT_EQ(ads->AndroidRVId, "rv-unit");
  EXPECT_EQ(sdk.SdkKey(), "a-key");
  EXPECT_EQ(sdk.UserId(), QelEvent::User->Uid());
  EXPECT_EQ(initialisations, 0) << "not before the SDK reports";
  EXPECT_FALSE(ads->Banner()->IsReady());
  // With no simulated latency the SDK reports in this frame. Only then do the units get their ids
  // and ask for ads, whose answers need the further frames below.
  Run(1);
  EXPECT_EQ(initialisations, 1);
  EXPECT_EQ(ads->Banner()->ADUnitId, "banner-unit");
  EXPECT_EQ(ads->RewardedVideo()->UnitType, "RV");
  Run(2);
  EXPECT_TRUE(ads->Banner()->IsReady());
  EXPECT_TRUE(ads->Inter()->IsReady());
  EXPECT_TRUE(ads->RewardedVideo()->IsReady());
  EXPECT_TRUE(sdk.IsBannerShowing()) << "auto-show";
  // The whole list is compared, so an extra, missing or reordered event fails. The banner's show
  // request comes before its AD_LOADED_BANNER and already says "Ready": auto-show runs once the
  // status is set but before the load is reported.
  const std::vector<ReceivedEvent> expected = {{"SESSION_START", "-1", ""},    {"MEDIATION_INITIALIZED", "-1", ""},
                                               {"ADS_INITIALIZED", "-1", ""},  {"SHOW_BANNER_CALLED", "-1", "Ready"},
                                               {"AD_LOADED_BANNER", "-1", ""}, {"AD_LOADED_RV", "-1", ""},
                                               {"AD_LOADED_INTER", "-1", ""}};
  EXPECT_EQ(Events(), expected);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "QelAdManager OnMopubSdkInitialized"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "QelAdManager Config Loaded"));
}

TEST_F(AdManagerTest, AnSdkAlreadyUpLoadsTheUnitsWithinTheCallAndSetsNothingAgain) {
  // The SDK is up before the manager is asked to start it. No frame runs between InitMediation and
  // the checks, so everything counted below happened inside that call.
  StartSdk();
  ads->InitMediation(testing::ConfigWithUnits());
  EXPECT_EQ(initialisations, 1) << "raised within InitMediation";
  EXPECT_EQ(sdk.SdkKey(), "");
  EXPECT_EQ(sdk.UserId(), "");
  EXPECT_EQ(sdk.Calls().bannerCreates, 1);
  EXPECT_EQ(sdk.Calls().rewardedLoads, 1);
  EXPECT_EQ(sdk.Calls().interstitialLoads, 1);
}

class NoAutoShowTest : public AdManagerTest {
 protected:
  // With auto-show off, show requests and their events come only from the test's own calls.
  NoAutoShowTest() : AdManagerTest(false) {}
};

TEST_F(NoAutoShowTest, TheBannerStaysHiddenWithoutAutoShow) {
  StartAds();
  EXPECT_TRUE(ads->Banner()->IsReady());
  EXPECT_FALSE(sdk.IsBannerShowing());
  // A refused request would still send this event, so its absence shows that no show was even
  // attempted.
  EXPECT_TRUE(EventsNamed("SHOW_BANNER_CALLED").empty());
}

struct IdleShowCase {
  const char* name;
  // Makes one show request on a manager whose mediation was never started, which leaves its unit
  // Idle.
  std::function<void(QelAdManager&)> show;
  const char* event;
  const char* logLine;
};

class IdleShowTest : public NoAutoShowTest, public ::testing::WithParamInterface<IdleShowCase> {};

TEST_P(IdleShowTest, ReportsTheIdleStatusLogsFalseAndAsksTheSdkForNothing) {
  GetParam().show(*ads);
  EXPECT_EQ(Events(), (std::vector<ReceivedEvent>{{GetParam().event, "-1", "Idle"}}));
  // Collected by their ending and compared as a list, so a second "False" line would fail too,
  // which a Contains check would miss.
  std::vector<std::string> falseLines;
  for (const std::string& message : log.Messages()) {
    if (message.ends_with("False")) falseLines.push_back(message);
  }
  EXPECT_EQ(falseLines, std::vector<std::string>{GetParam().logLine});
  // The counters cannot go below zero, so a sum of 0 means that each one is 0.
  EXPECT_EQ(sdk.Calls().bannerShows + sdk.Calls().interstitialShows + sdk.Calls().rewardedShows, 0);
}

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Units, IdleShowTest,
    ::testing::Values(IdleShowCase{"Banner", [](QelAdManager& ads) { ads.ShowBanner(); }, "SHOW_BANNER_CALLED",
                                   "QelAdManager ShowBanner _banner.IsReady() False"},
                      IdleShowCase{"Inter", [](QelAdManager& ads) { ads.ShowInter(); }, "SHOW_INTER_CALLED",
                                   "QelAdManager ShowInter _inter.IsReady() False"},
                      IdleShowCase{"Rv", [](QelAdManager& ads) { ads.ShowRv(); }, "SHOW_RV_CALLED",
                                   "QelAdManager ShowRv _rv.IsReady() False"}),
    [](const ::testing::TestParamInfo<IdleShowCase>& info) { return std::string(info.param.name); });

TEST_F(NoAutoShowTest, AReadyInterstitialIsShownOnScreenAndTheManagerLivesAcrossScenes) {
  StartAds();
  ads->ShowInter();
  EXPECT_TRUE(sdk.IsFullscreenAdShowing());
  EXPECT_EQ(EventsNamed("SHOW_INTER_CALLED"), (std::vector<ReceivedEvent>{{"SHOW_INTER_CALLED", "-1", "Ready"}}));
  // The new scene builds nothing, so whatever is found after the load must have survived from the
  // old one.
  engine.RegisterScene("Next", [](Scene&) {});
  engine.LoadScene("Next");
  EXPECT_NE(engine.Find(QelManager::kObjectName), nullptr);
  EXPECT_NE(engine.Find("AdCloseButton"), nullptr) << "the ad stays over the new scene";
}

}  // namespace
}  // namespace jg
