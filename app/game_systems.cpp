#include "app/game_systems.h"

#include "app/settings.h"
#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"

namespace jg {

void AddGameSystems(Engine& engine, GameSystemsSetup setup) {
  engine.AddSystem<InputSystem>(std::move(setup.input));
  engine.AddSystem<MediationSdk>(engine, setup.adsSimulation);
  UISystem& ui = engine.AddSystem<UISystem>();
  HttpClient& http = engine.AddSystem<HttpClient>(std::move(setup.http));
  http.SetLockstep(setup.httpLockstep);
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<AnimationSystem>();
  AudioSystem& audio = engine.AddSystem<AudioSystem>(AudioSystem::OpenBackend(setup.headless));
  audio.SetMasterVolume(setup.masterVolume);
  engine.AddSystem<RemoteSettingsService>(std::move(setup.remoteSettings));
  engine.AddSystem<AdvertisingIdService>(std::move(setup.advertisingId));
  RenderSystem& render = engine.AddSystem<RenderSystem>();
  render.SetRenderer(setup.renderer);
  render.SetDrawOnlyScreenshots(setup.headless);
  render.AddLayer(ui);
}

std::optional<RemoteSettingsService::Source> RemoteSettingsFrom(const Settings& settings) {
  if (!settings.Contains("remote_settings")) {
    return std::nullopt;
  }
  const nlohmann::json& section = settings.Get("remote_settings");
  RemoteSettingsService::Source source;
  source.values = section.value("values", nlohmann::json::object());
  source.latencySeconds = section.value("latency_s", 0.5);
  return source;
}

}  // namespace jg

namespace jg {

AdsSimulation AdsSimulationFrom(const Settings& settings) {
  const nlohmann::json& section = settings.Get("ads_simulation");
  AdsSimulation simulation;
  simulation.initLatencySeconds = section.value("init_latency_s", simulation.initLatencySeconds);
  simulation.loadLatencySeconds = section.value("load_latency_s", simulation.loadLatencySeconds);
  simulation.fillRate = section.value("fill_rate", simulation.fillRate);
  simulation.displayFailureRate = section.value("display_failure_rate", simulation.displayFailureRate);
  simulation.adDurationSeconds = section.value("ad_duration_s", simulation.adDurationSeconds);
  simulation.initialises = section.value("initialises", simulation.initialises);
  return simulation;
}

}  // namespace jg
