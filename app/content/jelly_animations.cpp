/*
 * Builds the keyframe clips and state machines that move the jelly, the launcher, the sliding
 * panels and the hints. Each maker fills a controller with states and transitions and returns it
 * by value. Control goes both ways: bool parameters decide which state plays, and timed events
 * inside the clips call back into the game components. Clips that follow one another mostly meet
 * at the same pose, so a change to a first or last key usually needs the same change in the
 * neighbouring clip.
 */
#include "app/content/jelly_animations.h"

#include "game/flow/start_game.h"
#include "game/player/canon.h"
#include "game/player/canon_player_child.h"
#include "platform/anim/bind_call.h"

namespace jg {
namespace {

// Given on the later key of a pair, since it shapes the stretch leading into that key.
constexpr Interpolation kEase = Interpolation::EaseInOut;

// The body's moments, in seconds.
constexpr float kJumpLength = 0.45f;
// The landing squash, the return to zero height and the landing event all use this time, so they
// stay in step. It has to stay below kJumpLength, which leaves 0.05 seconds to spring back.
constexpr float kJumpLands = 0.4f;
constexpr float kRollOutLength = 0.7f;
constexpr float kRollIntoLength = 0.5f;
constexpr float kPanelSlide = 0.3f;

AnimationClip Breathing() {
  AnimationClip clip;
  clip.duration = 1.6f;
  clip.loop = true;
  clip.AddScale("", {{0.0f, {1.0f, 1.0f}}, {0.8f, {1.05f, 0.95f}, kEase}, {1.6f, {1.0f, 1.0f}, kEase}});
  clip.AddScale("Face", {{0.0f, {1.0f, 1.0f}}});
  // RollBack can interrupt Eating while the other face is showing, and neither roll clip has face
  // tracks, so the normal face is put back here.
  clip.AddActiveFlag("Face", {{0.0f, true}});
  clip.AddActiveFlag("FaceEat", {{0.0f, false}});
  clip.AddRotation("", {{0.0f, 0.0f}});
  return clip;
}

// Squash, hop, stretch, and land on the launcher, which is what fires it.
AnimationClip Jump(CanonPlayerChild& body) {
  AnimationClip clip;
  clip.duration = kJumpLength;
  clip.AddScale("", {{0.0f, {1.0f, 1.0f}},
                     {0.1f, {1.2f, 0.8f}, kEase},
                     {0.22f, {0.85f, 1.2f}, kEase},
                     {kJumpLands, {1.25f, 0.75f}, kEase},
                     {kJumpLength, {1.0f, 1.0f}}});
  clip.AddPositionOffset(
      "",
      {{0.0f, {0.0f, 0.0f}}, {0.1f, {0.0f, 0.0f}}, {0.24f, {0.0f, 0.45f}, kEase}, {kJumpLands, {0.0f, 0.0f}, kEase}});
  clip.AddScale("Face", {{0.0f, {1.0f, 1.0f}}, {0.22f, {0.9f, 1.15f}}, {kJumpLength, {1.0f, 1.0f}}});
  clip.AddEvent(kJumpLands, BindCall(body, &CanonPlayerChild::StartJelloAnimation));
  return clip;
}

// Launched: a long stretched streak with a face pulled upwards.
AnimationClip FlyUp() {
  AnimationClip clip;
  clip.duration = 0.3f;
  clip.loop = true;
  clip.AddScale("", {{0.0f, {0.78f, 1.3f}}, {0.15f, {0.74f, 1.36f}, kEase}, {0.3f, {0.78f, 1.3f}, kEase}});
  // The change from Jump does not wait for the hop to finish, so the offset is held at zero here.
  clip.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}});
  clip.AddScale("Face", {{0.0f, {0.9f, 1.2f}}});
  clip.AddRotation("", {{0.0f, 0.0f}});
  return clip;
}

// Gliding: wide like a parachute, swaying gently.
AnimationClip FallDown() {
  AnimationClip clip;
  clip.duration = 1.2f;
  clip.loop = true;
  clip.AddScale("", {{0.0f, {1.15f, 0.9f}}, {0.6f, {1.05f, 0.98f}, kEase}, {1.2f, {1.15f, 0.9f}, kEase}});
  clip.AddRotation("", {{0.0f, -6.0f}, {0.6f, 6.0f, kEase}, {1.2f, -6.0f, kEase}});
  clip.AddScale("Face", {{0.0f, {1.0f, 1.0f}}});
  clip.AddActiveFlag("Face", {{0.0f, true}});
  clip.AddActiveFlag("FaceEat", {{0.0f, false}});
  return clip;
}

AnimationClip Eating() {
  AnimationClip clip;
  clip.duration = 0.3f;
  // Starts and ends at 1.15 by 0.9, the first key of FallDown, so going back to gliding does not
  // snap.
  clip.AddScale("", {{0.0f, {1.15f, 0.9f}}, {0.08f, {1.3f, 0.85f}, kEase}, {0.3f, {1.15f, 0.9f}, kEase}});
  // The faces swap back at 0.28, just before the clip ends at 0.3, so the swap is done when the
  // state is left.
  clip.AddActiveFlag("Face", {{0.0f, false}, {0.28f, true, Interpolation::Step}});
  clip.AddActiveFlag("FaceEat", {{0.0f, true}, {0.28f, false, Interpolation::Step}});
  return clip;
}

// Back on the launcher: a hop with a full spin.
AnimationClip RollOut(CanonPlayerChild& body) {
  AnimationClip clip;
  clip.duration = kRollOutLength;
  // A full turn looks the same as none, so RollInto can start from 0 degrees without a visible
  // jump.
  clip.AddRotation("", {{0.0f, 0.0f}, {kRollOutLength, -360.0f, kEase}});
  clip.AddPositionOffset("",
                         {{0.0f, {0.0f, 0.0f}}, {0.35f, {0.0f, 0.6f}, kEase}, {kRollOutLength, {0.0f, 0.0f}, kEase}});
  clip.AddScale("", {{0.0f, {1.2f, 0.8f}}, {0.35f, {0.95f, 1.05f}, kEase}, {kRollOutLength, {1.1f, 0.9f}, kEase}});
  clip.AddEvent(kRollOutLength, BindCall(body, &CanonPlayerChild::OnRollOutEnd));
  return clip;
}

AnimationClip RollInto(CanonPlayerChild& body) {
  AnimationClip clip;
  clip.duration = kRollIntoLength;
  clip.AddRotation("", {{0.0f, 0.0f}});
  clip.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}});
  clip.AddScale("", {{0.0f, {1.1f, 0.9f}}, {0.2f, {0.92f, 1.08f}, kEase}, {kRollIntoLength, {1.0f, 1.0f}, kEase}});
  clip.AddEvent(kRollIntoLength, BindCall(body, &CanonPlayerChild::OnRollIntoEnd));
  return clip;
}

AnimationClip LauncherIdle() {
  AnimationClip clip;
  clip.duration = 2.0f;
  clip.loop = true;
  clip.AddScale("", {{0.0f, {1.0f, 1.0f}}, {1.0f, {1.03f, 0.97f}, kEase}, {2.0f, {1.0f, 1.0f}, kEase}});
  return clip;
}

// Pressed flat by the landing jelly, then springing up: the spring is the launch.
AnimationClip LauncherFire(Canon& launcher) {
  AnimationClip clip;
  clip.duration = 0.45f;
  clip.AddScale("", {{0.0f, {1.0f, 1.0f}},
                     {0.08f, {1.3f, 0.55f}, kEase},
                     {0.16f, {0.82f, 1.35f}, kEase},
                     {0.28f, {1.12f, 0.88f}, kEase},
                     {0.45f, {1.0f, 1.0f}, kEase}});
  // Fires three quarters of the way from the flattest key (0.08) to the tallest (0.16), while the
  // launcher is still rising.
  clip.AddEvent(0.14f, BindCall(launcher, &Canon::Yeet));
  return clip;
}

AnimationClip PanelPose(Vector2 offset) {
  AnimationClip clip;
  clip.duration = 0.1f;
  clip.AddPositionOffset("", {{0.0f, offset}});
  return clip;
}

AnimationClip PanelSlide(Vector2 from, Vector2 to, std::function<void()> atEnd) {
  AnimationClip clip;
  clip.duration = kPanelSlide;
  clip.AddPositionOffset("", {{0.0f, from}, {kPanelSlide, to, kEase}});
  // An empty callback gets no event, because calling an empty std::function throws.
  if (atEnd) {
    clip.AddEvent(kPanelSlide, std::move(atEnd));
  }
  return clip;
}

}  // namespace

// A flight runs Idle, Jump, FlyUp, FallDown, with Eating as a detour from FallDown. RollBack leads
// from any state through RollOut and RollInto back to Idle.
AnimatorController MakeJellyBodyController(CanonPlayerChild& body) {
  AnimatorController controller;
  for (const char* parameter : {"jump", "isFlyingUp", "isFallingDown", "RollBack", "IsEating"}) {
    controller.AddBool(parameter);
  }
  controller.AddState("Idle", Breathing());
  controller.AddState("Jump", Jump(body));
  controller.AddState("FlyUp", FlyUp());
  controller.AddState("FallDown", FallDown());
  controller.AddState(kEatingState, Eating());
  controller.AddState("RollOut", RollOut(body));
  controller.AddState("RollInto", RollInto(body));
  controller.AddAnyStateTransition("RollOut", {{"RollBack", true}});
  controller.AddTransition("Idle", "Jump", {{"jump", true}});
  controller.AddTransition("Jump", "FlyUp", {{"isFlyingUp", true}});
  controller.AddTransition("FlyUp", "FallDown", {{"isFallingDown", true}});
  controller.AddTransition("FallDown", kEatingState, {{"IsEating", true}});
  // No condition, only the end of the clip: a bite plays through even if IsEating has already gone
  // false.
  controller.AddTransition(kEatingState, "FallDown", {}, /*hasExitTime=*/true);
  // RollOut has no exit time, so it lasts until RollBack is cleared, however long its clip is.
  controller.AddTransition("RollOut", "RollInto", {{"RollBack", false}});
  controller.AddTransition("RollInto", "Idle", {}, /*hasExitTime=*/true);
  return controller;
}

AnimatorController MakeLauncherController(Canon& launcher) {
  AnimatorController controller;
  controller.AddBool("fired");
  controller.AddState("Idle", LauncherIdle());
  controller.AddState("Fire", LauncherFire(launcher));
  // Fired looks like Idle but waits for "fired" to go false. Returning straight to Idle with the
  // flag still true would start Fire again and call Yeet a second time.
  controller.AddState("Fired", LauncherIdle());
  controller.AddTransition("Idle", "Fire", {{"fired", true}});
  controller.AddTransition("Fire", "Fired", {}, /*hasExitTime=*/true);
  controller.AddTransition("Fired", "Idle", {{"fired", false}});
  return controller;
}

AnimatorController MakePanelController(Vector2 hiddenOffset, bool startsShown, StartGame* relay,
                                       std::function<void()> whenShown) {
  std::function<void()> afterHiding;
  std::function<void()> afterShowing = std::move(whenShown);
  if (relay != nullptr) {
    afterHiding = BindCall(*relay, &StartGame::StartRound);
    std::function<void()> endRound = BindCall(*relay, &StartGame::EndRound);
    // The caller's callback is moved into the lambda before `afterShowing` is overwritten. It runs
    // before EndRound and may be empty, hence the check.
    afterShowing = [endRound = std::move(endRound), extra = std::move(afterShowing)] {
      if (extra) extra();
      endRound();
    };
  }
  AnimatorController controller;
  controller.AddBool("Show", startsShown);
  controller.AddState("Shown", PanelPose({0.0f, 0.0f}));
  controller.AddState("Hiding", PanelSlide({0.0f, 0.0f}, hiddenOffset, std::move(afterHiding)));
  controller.AddState("Hidden", PanelPose(hiddenOffset));
  controller.AddState("Showing", PanelSlide(hiddenOffset, {0.0f, 0.0f}, std::move(afterShowing)));
  // Must agree with the initial value of "Show". Starting in Hidden with "Show" true would play
  // Showing at once and run its end callback, EndRound included when there is a relay.
  controller.defaultState = startsShown ? "Shown" : "Hidden";
  controller.AddTransition("Shown", "Hiding", {{"Show", false}});
  // Slides always run to their end: if "Show" flips halfway through Hiding, the panel still
  // reaches Hidden, and the hiding callback runs, before it slides back.
  controller.AddTransition("Hiding", "Hidden", {}, /*hasExitTime=*/true);
  controller.AddTransition("Hidden", "Showing", {{"Show", true}});
  controller.AddTransition("Showing", "Shown", {}, /*hasExitTime=*/true);
  return controller;
}

AnimatorController MakeTapHintController() {
  AnimationClip bob;
  bob.duration = 1.0f;
  bob.loop = true;
  bob.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}, {0.5f, {0.0f, -0.12f}, kEase}, {1.0f, {0.0f, 0.0f}, kEase}});
  bob.AddScale("", {{0.0f, {1.0f, 1.0f}}, {0.5f, {0.9f, 0.9f}, kEase}, {1.0f, {1.0f, 1.0f}, kEase}});
  AnimatorController controller;
  controller.AddState("Bob", std::move(bob));
  return controller;
}

AnimatorController MakeSwipeHandController() {
  AnimationClip swipe;
  swipe.duration = 1.6f;
  swipe.loop = true;
  // Starts and ends at -160, so the loop has no jump; each sweep covers 320 units in 0.8 seconds.
  swipe.AddPositionOffset("", {{0.0f, {-160.0f, 0.0f}}, {0.8f, {160.0f, 0.0f}, kEase}, {1.6f, {-160.0f, 0.0f}, kEase}});
  AnimatorController controller;
  controller.AddState("Swipe", std::move(swipe));
  return controller;
}

}  // namespace jg
