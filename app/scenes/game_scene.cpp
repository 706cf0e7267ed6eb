#include "app/scenes/game_scene.h"

#include "app/content/jelly_animations.h"
#include "app/content/sound_library.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/game_scene_sky.h"
#include "app/scenes/game_scene_ui.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/sky_templates.h"
#include "game/economy/player_props_base.h"
#include "game/economy/specs/height.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/economy/storage_left_round.h"
#include "game/economy/upgrade_base.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/reward_pop_and_of_round.h"
#include "game/feedback/value_burst_stack.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/round_manager.h"
#include "game/flow/tap_to_bounce.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_zoom.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/player/canon_player_child.h"
#include "game/player/eating_anim_behave.h"
#include "game/player/pointer_mover.h"
#include "game/player/yeet.h"
#include "game/screens/offline_gains_panel.h"
#include "game/screens/offline_measure.h"
#include "game/world/reward_looper.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "publishing/core/score_tracker.h"

namespace jg {
namespace {

struct WorldObjects {
  SceneObject* camera = nullptr;
  SceneObject* followPoint = nullptr;
  SceneObject* returnPoint = nullptr;
  SceneObject* player = nullptr;
  Canon* launcher = nullptr;
  TapToBounce* tapHint = nullptr;
  GameSceneSky sky;
};

// Made first: the fitted camera size must be in place before anything reads the stage's size.
SceneObject& BuildCamera(Engine& engine) {
  Camera& camera = BuildMainCamera(engine);
  camera.cullingMask = Camera::kAllLayers & ~(1u << layout::kConfettiLayer);
  camera.Object().AddComponent<CameraZoom>();
  AddSky(camera);
  return camera.Object();
}

Canon& BuildLauncher(Engine& engine) {
  SceneObject& ground = engine.CreateObject("Ground");
  ground.SetPosition(layout::kGround);
  ground.SetLocalScale({1.3f, 2.4f, 1.0f});  // down past the bottom of the tallest screens
  AddSprite(ground, "ground", sorting::kGround);
  SceneObject& base = engine.CreateObject("LauncherBase");
  base.SetPosition(layout::kLauncher + Vector3{0.0f, -0.12f, 0.1f});
  AddSprite(base, "launcher_base", sorting::kLauncherBase);

  SceneObject& object = engine.CreateObject("Jello");
  object.SetPosition(layout::kLauncher);
  AddSprite(object, "launcher", sorting::kLauncher);
  Canon& launcher = object.AddComponent<Canon>();
  object.AddComponent<Animator>(MakeLauncherController(launcher));
  return launcher;
}

void BuildBody(SceneObject& player) {
  SceneObject& body = player.CreateChild(StringOf(names::kPlayerBody));
  AddSprite(body, "jelly_body", sorting::kJellyBody);
  AddSprite(body.CreateChild("Face"), "jelly_face", sorting::kJellyFace);
  SceneObject& eatingFace = body.CreateChild("FaceEat");
  AddSprite(eatingFace, "jelly_face_eat", sorting::kJellyFace);
  eatingFace.SetActive(false);
  PolygonCollider& collider = body.AddComponent<PolygonCollider>();
  collider.SetBox(0.8f, 0.7f, {0.0f, 0.38f});
  collider.SetEnabled(false);  // switched on for the glide only
  CanonPlayerChild& child = body.AddComponent<CanonPlayerChild>();
  Animator& animator = body.AddComponent<Animator>(MakeJellyBodyController(child));
  animator.AddBehaviour(kEatingState, std::make_unique<EatingAnimBehave>());
}

// The body rests on the launcher until the glide: no gravity, no drift, but never asleep.
void AddRestingBody(SceneObject& player) {
  RigidBody& body = player.AddComponent<RigidBody>();
  body.SetType(BodyType::Dynamic);
  body.SetGravityScale(0.0f);
  body.SetLinearDrag(0.0f);
  body.SetFreezeRotation(true);
  body.SetNeverSleep(true);
}

SceneObject& BuildPlayer(Engine& engine, SceneObject& followPoint, SceneObject& returnPoint) {
  SceneObject& player = engine.CreateObject(StringOf(names::kPlayer));
  player.SetTag(StringOf(PlayerBase::kTag));
  player.SetPosition(layout::kPlayerRest);
  BuildBody(player);  // the body must be the first child
  AddRestingBody(player);
  CanonPlayer& controller = player.AddComponent<CanonPlayer>();
  controller.CameraFollowPoint = followPoint;
  controller.ReturnPointTransform = returnPoint;
  player.AddComponent<Yeet>().CameraFollowPoint = followPoint;
  PointerMover& steering = player.AddComponent<PointerMover>();
  steering.ShouldMovePointer = false;
  steering.BodyHalfWidth = layout::kJellyHalfWidth;
  return player;
}

TapToBounce& BuildTapHint(Engine& engine) {
  SceneObject& hint = engine.CreateObject(StringOf(names::kTapHint));
  hint.SetPosition(layout::kTapHint);
  AddSprite(hint, "tap_hint", sorting::kTapHint);
  hint.AddComponent<Animator>(MakeTapHintController());
  return hint.AddComponent<TapToBounce>();
}

WorldObjects BuildWorld(Engine& engine) {
  WorldObjects world;
  world.camera = &BuildCamera(engine);
  world.followPoint = &engine.CreateObject(StringOf(names::kCameraFollowPoint));
  world.followPoint->SetPosition(layout::kCameraFollowPoint);
  world.returnPoint = &engine.CreateObject("ReturnPoint");
  world.returnPoint->SetPosition(layout::kPlayerRest);
  world.launcher = &BuildLauncher(engine);
  world.player = &BuildPlayer(engine, *world.followPoint, *world.returnPoint);
  world.camera->AddComponent<CameraFollow>().player = *world.player;
  world.tapHint = &BuildTapHint(engine);
  world.sky = BuildGameSceneSky(engine);
  return world;
}

void AddSounds(AudioManager& audio) {
  for (std::string_view name : SoundLibrary::Names()) {
    Sound sound;
    sound.name = std::string(name);
    sound.Clip = SoundLibrary::Make(name);
    sound.Loop = name == "swoosh_loop";
    sound.Volume = sound.Loop ? 0.45f : 0.8f;
    audio.Sounds.push_back(std::move(sound));
  }
}

// The first round can start once the time away has been paid (or found to be worth nothing): the
// offline panel attaches the tap-to-start listener.
void AddOfflineEarnings(SceneObject& managers, const GameSceneUi& ui) {
  OfflineMeasure& measure = managers.AddComponent<OfflineMeasure>();
  if (ui.offlineGains != nullptr) {
    ui.offlineGains->offlineMeasure = measure;
    measure.OnOfflineGift.AddCall(ui.offlineGains, &OfflineGainsPanel::OfflineRewardReceived);
  }
}

int PlayerHeightValue() {
  const CanonPlayer* player = CanonPlayer::Instance();
  const UpgradeableSpecBase* height = player != nullptr && player->Props ? player->Props->GetSpecFieldByName(HeightSpec::SpecName)
                                                                         : nullptr;
  return height != nullptr ? height->GetSpecIntValue() : 0;
}

void AddHeightMilestones(SceneObject& managers, const GameSceneUi& ui) {
  ScoreTracker& tracker = managers.AddComponent<ScoreTracker>();
  tracker.HeightSpec = PlayerHeightValue;
  if (ui.heightUpgrade != nullptr) {
    ui.heightUpgrade->OnUpgraded.AddCall(&tracker, &ScoreTracker::OnHeightUpgraded);
  }
}

// After the player: the sequencer subscribes to the player controller on creation.
void BuildManagers(Engine& engine, const WorldObjects& world, const GameSceneUi& ui) {
  SceneObject& managers = engine.CreateObject("Managers");
  managers.AddComponent<InputManager>();
  managers.AddComponent<GameManager>();
  managers.AddComponent<RewardPopAndOfRound>().RewardPopPrefab = &GetSkyTemplates().rewardPop;
  managers.AddComponent<ValueBurstStack>();
  AddSounds(managers.AddComponent<AudioManager>());
  RoundManager& rounds = managers.AddComponent<RoundManager>();
  rounds.tapToBounce = world.tapHint;
  rounds.jello = world.launcher;
  rounds.endOfRoundPanel = ui.endOfRoundPanel;
  rounds.reviePanel = ui.revivePanel;
  rounds.tutorialPanel = ui.tutorialPanel;
  rounds.rewardLooper = world.sky.rewardLooper;
  rounds.storageLeftRound = ui.storageLeftRound;
  rounds.BalancePanelAnimator = ui.balancePanelAnimator;
  rounds.StoragePanelAnimator = ui.storagePanelAnimator;
  rounds.UpgradesPanelAnimator = ui.upgradesPanelAnimator;
  AddOfflineEarnings(managers, ui);
  AddHeightMilestones(managers, ui);
}

}  // namespace

void BuildGameScene(Engine& engine, Scene&) {
  const WorldObjects world = BuildWorld(engine);
  const GameSceneUi ui = BuildGameSceneUi(engine);
  BuildManagers(engine, world, ui);
}

}  // namespace jg
