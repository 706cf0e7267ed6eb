#pragma once
// The round scene with the round-end screens wired as the game scene wires them, the publishing root
// "QelManager" with its ad manager, and the stand-in mediation SDK filling every request at once.
// Headless, so a full-screen ad closes itself at the end of its countdown (a video then pays) and
// CloseFullscreenAd() is a player closing it early.

#include <memory>
#include <string>

#include "game/screens/end_round_panel.h"
#include "game/screens/no_thanks_button.h"
#include "game/screens/offline_gains_panel.h"
#include "game/screens/revive_panel.h"
#include "platform/ads_sdk/mediation_sdk.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/ads/qel_inter.h"
#include "publishing/ads/qel_rewarded.h"
#include "publishing/ads/qel_rv_button.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"
#include "tests/support/round_scene_fixture.h"

namespace jg::testing {

inline AdsSimulation QuickAds() {
  AdsSimulation simulation;
  simulation.initLatencySeconds = 0.0f;
  simulation.loadLatencySeconds = 0.0f;
  simulation.adDurationSeconds = 0.5f;
  return simulation;
}

class ScreensSceneTest : public RoundSceneTest {
 protected:
  static constexpr int kShowInterFreq = 2;

  explicit ScreensSceneTest(AdsSimulation simulation = QuickAds())
      : sdk(engine.AddSystem<MediationSdk>(engine, simulation)) {
    {
      Engine::ConstructionScope scene(engine);
      ads = &qelObject.AddComponent<QelAdManager>();
      qel = &qelObject.AddComponent<QelManager>();
      BuildPayoutPanel();
      BuildRevivePanel();
      BuildOfflinePanel();
    }
    auto conf = std::make_shared<QelConfigJson>();
    conf->show_inter_freq = kShowInterFreq;
    conf->monetization.mediation.meta.inter.android_id = "inter-unit";
    conf->monetization.mediation.meta.rv.android_id = "rv-unit";
    conf->monetization.mediation.meta.banner.android_id = "banner-unit";
    qel->AppConf = conf;
    ads->InitMediation(*conf);
    Step(3);  // started, loaded
  }

  QelInter& Inter() const { return *ads->Inter(); }
  float Balance() const { return player->Props->Balance(); }

  // Opens the payout as the sequencer does: activated first, then handed the take.
  void OpenPayout(int take) {
    endOfRoundPanel.SetActive(true);
    payout->SetTotalRewardCollected(take);
  }

  // Frames until a full-screen ad has come and gone and the units have loaded again.
  void SitOutTheAd() {
    ASSERT_TRUE(StepUntil([this] { return !sdk.IsFullscreenAdShowing(); }, 200));
    Step(3);
  }

  // The "Changing players balance" lines, in order.
  std::vector<std::string> BalanceLines() const {
    std::vector<std::string> lines;
    for (const LogEntry& entry : log.entries) {
      if (entry.message.rfind("Changing players balance from ", 0) == 0) lines.push_back(entry.message);
    }
    return lines;
  }
  int CountSound(const std::string& line) const {
    int count = 0;
    for (const std::string& played : SoundLog()) count += played == line ? 1 : 0;
    return count;
  }

  MediationSdk& sdk;
  SceneObject& qelObject = engine.CreateObject("QelManager");
  QelAdManager* ads = nullptr;
  QelManager* qel = nullptr;
  EndRoundPanel* payout = nullptr;
  QelRvButton* payoutVideo = nullptr;
  UIText* payoutText = nullptr;
  SceneObject& confetti = engine.CreateObject("Confetti");
  RevivePanel* revive = nullptr;
  QelRvButton* reviveVideo = nullptr;
  SceneObject& offlinePanel = engine.CreateObject("OfflineGainsPanel");
  OfflineGainsPanel* offline = nullptr;
  QelRvButton* offlineVideo = nullptr;

 private:
  QelRvButton& AddVideoButton(SceneObject& panel, const std::string& name) {
    SceneObject& object = panel.CreateChild(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<UIImage>();
    Button& button = object.AddComponent<Button>();
    QelRvButton& video = object.AddComponent<QelRvButton>();
    button.onClick.AddCall(&video, &QelRvButton::ShowRv);
    return video;
  }

  void BuildPayoutPanel() {
    payoutText = &endOfRoundPanel.CreateChild("Reward").AddComponent<UIText>();
    payoutVideo = &AddVideoButton(endOfRoundPanel, "EndOfRoundVideoButton");
    confetti.SetActive(false);
    payout = &endOfRoundPanel.AddComponent<EndRoundPanel>();
    payout->rewardText = *payoutText;
    payout->rvButton = *payoutVideo;
    payout->confettiParticleSystem = confetti;
  }

  void BuildRevivePanel() {
    reviveVideo = &AddVideoButton(revivePanel, "ReviveVideoButton");
    revive = &revivePanel.AddComponent<RevivePanel>();
    revive->rvButton = *reviveVideo;
  }

  void BuildOfflinePanel() {
    offlinePanel.SetActive(false);
    offlineVideo = &AddVideoButton(offlinePanel, "OfflineVideoButton");
    offline = &offlinePanel.AddComponent<OfflineGainsPanel>();
    offline->rewardText = offlinePanel.CreateChild("Reward").AddComponent<UIText>();
    offline->rvButton = *offlineVideo;
  }
};

}  // namespace jg::testing
