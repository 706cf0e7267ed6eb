#include "app/game_systems.h"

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
  AudioSystem& audio = engine.AddSystem<AudioSystem>(AudioSystem::OpenBackend(setup.silentAudio));
  audio.SetMasterVolume(setup.masterVolume);
  engine.AddSystem<RemoteSettingsService>(std::move(setup.remoteSettings));
  engine.AddSystem<AdvertisingIdService>(std::move(setup.advertisingId));
  RenderSystem& render = engine.AddSystem<RenderSystem>();
  render.SetRenderer(setup.renderer);
  render.SetDrawOnlyScreenshots(setup.drawOnlyScreenshots);
  render.AddLayer(ui);
}

}  // namespace jg
