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

// The engine runs each hook of its systems (input, physics step, animation, present) in the order the
// systems were added, so the order below is part of the frame:
// - Input first: its poll writes the frame's input state, which every later poll reads.
// - The ad SDK's stand-in next, before the UI: its poll takes from this frame's input what lands on
//   the banner or on a full-screen ad, so that the game's buttons never see a tap meant for an ad.
//   Added after the UI, the same tap would press both.
// - The UI then: its poll feeds the gated input to the event system, so button clicks land before any
//   component's hooks run in the frame.
// - The HTTP client: its poll finishes (in lockstep) or collects the answers before the frame's
//   routines resume on them, wherever it stands among the polls; its present, ahead of the render
//   system's, kicks off what this frame's routines asked for before the frame is drawn, so drawing
//   overlaps the wait.
// - Physics, animation and audio have a hook of their own each (or none), so their place among the
//   others does not matter.
// - The remote-settings and advertising-ID services answer in their present, before the render
//   system: what their callbacks change is drawn in the same frame. Between the two the order is the
//   order their answers reach the game, which a repeated headless run keeps.
// - The render system last: its present (the visibility pass, then drawing) sees everything the
//   other systems changed in the frame; the UI is drawn as one of its layers.
void AddGameSystems(Engine& engine, GameSystemsSetup setup) {
  engine.AddSystem<InputSystem>(std::move(setup.input));
  engine.AddSystem<MediationSdk>(engine, setup.adsSimulation);  // before the UI: it gates the input
  UISystem& ui = engine.AddSystem<UISystem>();
  HttpClient& http = engine.AddSystem<HttpClient>(std::move(setup.http));
  http.SetLockstep(setup.httpLockstep);
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<AnimationSystem>();
  AudioSystem& audio = engine.AddSystem<AudioSystem>(AudioSystem::OpenBackend(setup.silentAudio));
  audio.SetMasterVolume(setup.masterVolume);
  engine.AddSystem<RemoteSettingsService>(std::move(setup.remoteSettings));
  engine.AddSystem<AdvertisingIdService>(std::move(setup.advertisingId));
  RenderSystem& render = engine.AddSystem<RenderSystem>();  // last: it draws what the others changed
  render.SetRenderer(setup.renderer);
  render.SetDrawOnlyScreenshots(setup.drawOnlyScreenshots);
  render.AddLayer(ui);
}

}  // namespace jg
