// The rewarded-video button: when it can be clicked, what one click follows, and what it reports
// when the video closes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/button.h"
#include "publishing/ads/qel_rewarded.h"
#include "publishing/ads/qel_rv_button.h"
#include "tests/publishing/ads/ads_fixture.h"

namespace jg {
namespace {

using Report = std::pair<bool, std::int32_t>;

class QelRvButtonTest : public testing::AdsRootTest {
 public:
  // Each button sits on an object of its own next to a Button, whose Interactable flag is what
  // Clickable reads.
  QelRvButton& AddButton(std::int32_t multiplier = 2) {
    SceneObject& object = engine.CreateObject("RvButton");
    object.AddComponent<Button>();
    QelRvButton& button = object.AddComponent<QelRvButton>();
    button.RvMultiplier = multiplier;
    button.OnRvShown.Add(
        [this](bool reward, std::int32_t multiplierShown) { reports.emplace_back(reward, multiplierShown); });
    // The first frame runs only after the multiplier and the listener are set, so nothing the
    // button does in it goes unrecorded.
    Run(1);
    return button;
  }
  static bool Clickable(const QelRvButton& button) { return button.GetComponent<Button>()->Interactable(); }
  // Runs about six frames past the video's length, so that both the reward and the close have
  // arrived.
  void WatchToTheEnd() { RunSeconds(sdk.Simulation().adDurationSeconds + 0.1f); }
  void CloseEarly() {
    // One second must stay shorter than the simulated video, or this would count as watched to the
    // end.
    RunSeconds(1.0f);
    sdk.CloseFullscreenAd();
  }
  void SetDisplayFailures() {
    AdsSimulation failing = sdk.Simulation();
    failing.displayFailureRate = 1.0f;
    sdk.SetSimulation(failing);
  }

  // Filled by every button made with AddButton, in the order in which they report.
  std::vector<Report> reports;
};

struct VideoCase {
  const char* name;
  std::int32_t multiplier;
  // What happens after the click. It is empty for a display failure, since the frames that follow
  // in the test bring the close by themselves.
  std::function<void(QelRvButtonTest&)> play;
  Report expected;
};

class VideoOutcomeTest : public QelRvButtonTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoOutcomeTest, ReportsOnceAtTheCloseWithTheButtonsMultiplier) {
  StartAds();
  QelRvButton& button = AddButton(GetParam().multiplier);
  // Compared as a std::string because == on two C strings would compare their addresses. The
  // failure is switched on after StartAds has loaded the video and before the click shows it.
  if (GetParam().name == std::string("DisplayFailure")) SetDisplayFailures();
  button.ShowRv();
  GetParam().play(*this);
  Run(2);
  // Comparing the whole vector also rules out a second report.
  EXPECT_EQ(reports, std::vector<Report>{GetParam().expected});
  EXPECT_FALSE(button.ShouldGiveReward()) << "the flag lives only until the report";
  // A reward the SDK grants after the close is not this button's any more.
  const AdInfo info;
  sdk.Rewarded.OnAdReceivedRewardEvent.Raise("rv-unit", AdReward{"coins", 1}, &info);
  EXPECT_FALSE(button.ShouldGiveReward());
  EXPECT_EQ(reports.size(), 1u);
}

// The case with multiplier 3 shows that the reported number comes from the button and is not a
// fixed 2.
INSTANTIATE_TEST_SUITE_P(
    Videos, VideoOutcomeTest,
    ::testing::Values(VideoCase{"WatchedToTheEnd", 2, [](QelRvButtonTest& t) { t.WatchToTheEnd(); }, {true, 2}},
                      VideoCase{"ClosedEarly", 2, [](QelRvButtonTest& t) { t.CloseEarly(); }, {false, 2}},
                      VideoCase{"DisplayFailure", 2, [](QelRvButtonTest&) {}, {false, 2}},
                      VideoCase{"MultiplierThree", 3, [](QelRvButtonTest& t) { t.WatchToTheEnd(); }, {true, 3}}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(QelRvButtonTest, TwoClicksBeforeTheCloseFollowTheVideoOnce) {
  StartAds();
  QelRvButton& button = AddButton();
  QelRewarded& video = *ads->RewardedVideo();
  // The close event may already have other listeners, so the button's own is counted relative to
  // this number.
  const std::size_t closeListeners = video.OnAdClosedEvent.Count();
  button.ShowRv();
  button.ShowRv();
  EXPECT_EQ(video.OnAdClosedEvent.Count(), closeListeners + 1);
  EXPECT_EQ(video.OnRewardedReceived.Count(), 1u);
  WatchToTheEnd();
  EXPECT_EQ(reports, (std::vector<Report>{{true, 2}}));
  EXPECT_EQ(video.OnAdClosedEvent.Count(), closeListeners) << "unsubscribed at the close";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "QelRvButton OnAdClosedEvent() _shouldGiveReward True RvMultiplier 2"));
}

TEST_F(QelRvButtonTest, AClickWithoutAReadyVideoStartsNothingAndReportsNothing) {
  QelRvButton& button = AddButton();
  // Mediation has not started, so the video is Idle and the click is refused.
  button.ShowRv();
  EXPECT_EQ(EventsNamed("SHOW_RV_CALLED"), (std::vector<testing::ReceivedEvent>{{"SHOW_RV_CALLED", "-1", "Idle"}}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "QelAdManager ShowRv _rv.IsReady() False"));
  EXPECT_EQ(sdk.Calls().rewardedShows, 0);
  // Another button's video later: this click is not waiting for it.
  StartAds();
  // Shown through the unit and not through the button. Had the refused click subscribed anyway,
  // this video's close would produce a report.
  ads->RewardedVideo()->Show();
  WatchToTheEnd();
  EXPECT_TRUE(reports.empty());
}

TEST_F(QelRvButtonTest, TheButtonTurnsClickableWhenAVideoIsReady) {
  QelRvButton& early = AddButton();
  EXPECT_FALSE(Clickable(early));
  StartAds();
  EXPECT_TRUE(Clickable(early));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "QelRvButton OnAdReadyEvent"));
  // The ready event has already passed for this button, so it has to look at the video's status
  // itself instead of waiting for the event.
  const QelRvButton& late = AddButton();
  EXPECT_TRUE(Clickable(late)) << "a button made while a video is loaded is clickable at once";
}

}  // namespace
}  // namespace jg
