#pragma once
// The round scene (with the game scene's own round-end screens) and the publishing root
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
  // The scene's own round-end panels, as the round fixture built them.
  EndRoundPanel* payout = endOfRoundPanel.GetComponent<EndRoundPanel>();
  QelRvButton* payoutVideo = payout->rvButton.Get();
  UIText* payoutText = payout->rewardText.Get();
  SceneObject& confetti = *payout->confettiParticleSystem;
  RevivePanel* revive = revivePanel.GetComponent<RevivePanel>();
  QelRvButton* reviveVideo = revive->rvButton.Get();
  SceneObject& offlinePanel = *roundEndPanels.offlineGainsPanel;
  OfflineGainsPanel* offline = roundEndPanels.offlineGains;
  QelRvButton* offlineVideo = offline->rvButton.Get();
};

}  // namespace jg::testing
