#include "app/scenes/boot_scene.h"

#include "app/publishing_services.h"
#include "app/scenes/save_notice.h"
#include "app/scenes/scene_kit.h"
#include "game/flow/game_loader.h"
#include "game/flow/remote_conf.h"
#include "game/flow/rotating_loading_spinner.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/core/qel_config_manager.h"
#include "publishing/core/qel_manager.h"
#include "publishing/core/tenjin_manager.h"

namespace jg {
namespace {

constexpr Vector3 kSpinnerPosition{0.0f, -0.4f, 0.0f};
constexpr int kSpinnerOrder = 10;
// Stand in until the configuration names the units; they never reach the SDK in a normal start.
constexpr const char* kFallbackBannerId = "jellyglide-banner";
constexpr const char* kFallbackInterId = "jellyglide-inter";
constexpr const char* kFallbackRvId = "jellyglide-rv";

// The same sky the game opens on, so that the boot hands over without a jump.
void BuildSky(Engine& engine) { AddSky(BuildMainCamera(engine)); }

void BuildSpinner(Engine& engine) {
  SceneObject& spinner = engine.CreateObject("LoadingSpinner");
  spinner.SetPosition(kSpinnerPosition);
  AddSprite(spinner, "loading_spinner", kSpinnerOrder);
  spinner.AddComponent<RotatingLoadingSpinner>();
}

// The logo: the jelly sitting on a drawn plaque with the name in white on it (its shadow a shade
// below), and the loading line in ink on a white pill, readable on the pale sky.
void BuildTitle(Engine& engine) {
  SceneObject& canvas = engine.CreateObject("BootCanvas");
  canvas.AddComponent<Canvas>();
  SceneObject& logo = ui::Element(canvas, "Logo", anchor::kCentre, {0.0f, 430.0f}, {900.0f, 300.0f});
  ui::Image(logo, "logo_plaque");
  SceneObject& jelly = ui::Element(logo, "Jelly", anchor::kTop, {0.0f, 60.0f}, {225.0f, 200.0f});
  ui::Image(jelly, "jelly_body");
  ui::Image(ui::Stretched(jelly, "Face"), "jelly_face");
  ui::Text(ui::Element(logo, "Shadow", anchor::kCentre, {4.0f, -22.0f}, {820.0f, 160.0f}), "JELLYGLIDE", 124.0f,
           {0.32f, 0.03f, 0.2f, 0.8f})
      .SetShrinkToFit(true);
  ui::Text(ui::Element(logo, "Title", anchor::kCentre, {0.0f, -16.0f}, {820.0f, 160.0f}), "JELLYGLIDE", 124.0f,
           ui::kWhite)
      .SetShrinkToFit(true);
  SceneObject& pill = ui::Element(canvas, "LoadingPill", anchor::kCentre, {0.0f, -300.0f}, {480.0f, 110.0f});
  ui::Image(pill, "panel_small");
  ui::Text(ui::Element(pill, "Loading", anchor::kCentre, {0.0f, 0.0f}, {440.0f, 80.0f}), "Loading...", 52.0f, ui::kInk);
}

// The publishing root and its components; the root adds the event sender itself.
void BuildPublishing(Engine& engine, const BootSceneSettings& settings, const PublishingEndpoints& endpoints) {
  SceneObject& object = engine.CreateObject(QelManager::kObjectName);
  QelConfigManager& config = object.AddComponent<QelConfigManager>();
  config.JsonConfUrl = endpoints.configUrl;
  config.TimeServiceUrl = endpoints.timeServiceUrl;
  object.AddComponent<TenjinManager>().APIKEY = endpoints.attributionApiKey;
  QelAdManager& ads = object.AddComponent<QelAdManager>();
  ads.AutoShowBanner = settings.autoShowBanner;
  ads.AndroidBannerId = kFallbackBannerId;
  ads.AndroidInterId = kFallbackInterId;
  ads.AndroidRVId = kFallbackRvId;
  ads.MediationSdkKey = settings.mediationSdkKey;
  object.AddComponent<QelManager>();
}

}  // namespace

void BuildBootScene(Engine& engine, Scene&, const BootSceneSettings& settings, const PublishingEndpoints& endpoints) {
  BuildSky(engine);
  BuildSpinner(engine);
  BuildTitle(engine);
  BuildPublishing(engine, settings, endpoints);
  SaveNotice::Build(engine);
  engine.CreateObject("GameLoader").AddComponent<GameLoader>();
  // In the first scene, so that it hears the remote-settings service from its first answer on.
  engine.CreateObject("RemoteConf").AddComponent<RemoteConf>();
}

}  // namespace jg
