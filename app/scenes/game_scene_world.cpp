/*
 * Builds the playable world: the camera, ground, launcher, jelly, tap hint and sky, and hands back
 * plain pointers that later scene code wires up. Objects that others refer to are made first, so
 * the two travel points exist before the jelly and the jelly before the camera's follow component.
 * The revive panel finds the jelly's body by name while it is being built, so this world has to
 * exist before the scene's UI; otherwise the hit feedback gets a null body.
 */
#include "app/scenes/game_scene_world.h"

#include "app/content/jelly_animations.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/scene_kit.h"
#include "game/flow/tap_to_bounce.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_zoom.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/player/canon_player_child.h"
#include "game/player/eating_anim_behave.h"
#include "game/player/pointer_mover.h"
#include "game/player/yeet.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace jg {
namespace {

SceneObject& BuildCamera(Engine& engine) {
  Camera& camera = BuildMainCamera(engine);
  // Clears only the confetti layer's bit. The end-of-round confetti has its own camera whose mask
  // is that single bit, so the two views never share the layer; if the layer were 5, this mask
  // would lose 1 << 5 = 32.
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
  // Offset from the launcher's own position, so changing kLauncher moves both pieces together.
  base.SetPosition(layout::kLauncher + Vector3{0.0f, -0.12f, 0.1f});
  AddSprite(base, "launcher_base", sorting::kLauncherBase);

  SceneObject& object = engine.CreateObject("Jello");
  object.SetPosition(layout::kLauncher);
  AddSprite(object, "launcher", sorting::kLauncher);
  Canon& launcher = object.AddComponent<Canon>();
  // The controller is made from the Canon, so that component must be added first.
  object.AddComponent<Animator>(MakeLauncherController(launcher));
  return launcher;
}

// The hit feedback looks for a child of the player with this name and takes the SpriteRenderer
// from it, so the body sprite must stay on this object and not move to a child.
void BuildBody(SceneObject& player) {
  SceneObject& body = player.CreateChild(StringOf(names::kPlayerBody));
  AddSprite(body, "jelly_body", sorting::kJellyBody);
  AddSprite(body.CreateChild("Face"), "jelly_face", sorting::kJellyFace);
  SceneObject& eatingFace = body.CreateChild("FaceEat");
  AddSprite(eatingFace, "jelly_face_eat", sorting::kJellyFace);
  // Both faces share one sorting order, so the eating face starts hidden and leaves the plain one
  // showing.
  eatingFace.SetActive(false);
  PolygonCollider& collider = body.AddComponent<PolygonCollider>();
  collider.SetBox(0.8f, 0.7f, {0.0f, 0.38f});
  collider.SetEnabled(false);  // switched on for the glide only
  CanonPlayerChild& child = body.AddComponent<CanonPlayerChild>();
  Animator& animator = body.AddComponent<Animator>(MakeJellyBodyController(child));
  // The behaviour is tied to the eating state, and the animator takes ownership of it.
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
  // Yeet and CanonPlayer must be given the same follow point, the one the world struct also
  // exposes.
  player.AddComponent<Yeet>().CameraFollowPoint = followPoint;
  PointerMover& steering = player.AddComponent<PointerMover>();
  // Steering starts switched off; the jelly is built at rest on the launcher.
  steering.ShouldMovePointer = false;
  steering.BodyHalfWidth = layout::kJellyHalfWidth;
  return player;
}

}  // namespace

TapToBounce& BuildTapHint(Engine& engine) {
  SceneObject& hint = engine.CreateObject(StringOf(names::kTapHint));
  hint.SetPosition(layout::kTapHint);
  AddSprite(hint, "tap_hint", sorting::kTapHint);
  hint.AddComponent<Animator>(MakeTapHintController());
  return hint.AddComponent<TapToBounce>();
}

void BuildJellyAndLauncher(Engine& engine, GameSceneWorld& world) {
  world.followPoint = &engine.CreateObject(StringOf(names::kCameraFollowPoint));
  world.followPoint->SetPosition(layout::kCameraFollowPoint);
  world.returnPoint = &engine.CreateObject("ReturnPoint");
  // The same spot the player is created at, so a return ends where the round began.
  world.returnPoint->SetPosition(layout::kPlayerRest);
  world.launcher = &BuildLauncher(engine);
  world.player = &BuildPlayer(engine, *world.followPoint, *world.returnPoint);
}

GameSceneWorld BuildGameSceneWorld(Engine& engine) {
  GameSceneWorld world;
  world.camera = &BuildCamera(engine);
  BuildJellyAndLauncher(engine, world);
  // Added here and not in BuildCamera because it needs the player, which is built after the
  // camera.
  world.camera->AddComponent<CameraFollow>().player = *world.player;
  world.tapHint = &BuildTapHint(engine);
  world.sky = BuildGameSceneSky(engine);
  return world;
}

}  // namespace jg
