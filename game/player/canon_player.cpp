/*
 * Moves the player through a round: child animation flags, the glide's physics and the scripted
 * return. StartGlide hands the body to physics and the pointer; StopRoundProperties takes it back
 * and records where it stopped. EndOfRoundStorageFull then starts the return, which OnLateFrame
 * runs in two legs, first to the camera follow point and then to the launcher. Two flags choose
 * the leg, and each leg's timer is reset on arrival for the next round.
 */
#include "game/player/canon_player.h"

#include <algorithm>

#include "game/economy/specs/upgradeable_base.h"
#include "game/feedback/reward_pop_and_of_round.h"
#include "game/flow/remote_conf.h"
#include "game/flow/round_manager.h"
#include "game/flow/utils.h"
#include "game/economy/canon_player_props.h"
#include "game/player/camera_follow.h"
#include "game/player/lerp.h"
#include "game/player/pointer_mover.h"
#include "game/player/yeet.h"
#include "platform/anim/animator.h"
#include "platform/core/frame_clock.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"

namespace jg {

void CanonPlayer::OnCreate() {
  if (!ClaimInstance(*this)) {
    return;
  }
  _startingVector = Object().Position();
  // Without a child _child stays unset, and the SetChild helpers then do nothing.
  if (Object().ChildCount() > 0) {
    _child = Object().Child(0);
  }
  CameraFollow::follow = false;
  _stageDimensions = Utils::StageWorldDimensions();
  // Created here because OnFirstFrame already looks up a spec in it.
  Props = std::make_unique<CanonPlayerProps>(kDefaultBalance);
  yeeter = GetComponent<Yeet>();
  pm = GetComponent<PointerMover>();
  _rb = GetComponent<RigidBody>();
}

void CanonPlayer::OnFirstFrame() {
  if (UpgradeableSpecBase* height = Props->GetSpecFieldByName("HEIGHT")) {
    height->OnSpecUpgraded.Add(this, &CanonPlayer::OnHeightUpgraded);
  }
}

void CanonPlayer::SetChildBool(const char* parameter, bool value) {
  if (Animator* animator = _child ? _child->GetComponent<Animator>() : nullptr) {
    animator->SetBool(parameter, value);
  }
}

void CanonPlayer::SetChildColliderEnabled(bool enabled) {
  if (PolygonCollider* collider = _child ? _child->GetComponent<PolygonCollider>() : nullptr) {
    collider->SetEnabled(enabled);
  }
}

void CanonPlayer::StartJump() { SetChildBool("jump", true); }

void CanonPlayer::AnimateFlyingUp() { SetChildBool("isFlyingUp", true); }

void CanonPlayer::StartGlide() {
  // Arms the bottom-line check in OnLateFrame; EndOfRoundStorageFull disarms it.
  _minHeightFlag = true;
  pm->ShouldMovePointer = true;
  Log::Info("CanonPlayer StartGlide ");
  // Read at each glide start, so newly fetched values apply from the next glide or resume, not to
  // one in progress.
  _rb->SetGravityScale(RemoteConf::GravityScale);
  _rb->SetLinearDrag(RemoteConf::Drag);
  SetChildColliderEnabled(true);
  SetChildBool("isFallingDown", true);
}

void CanonPlayer::RewardCollected(Reward& reward) { OnRewardCollected.Raise(reward); }

void CanonPlayer::EndOfRoundStorageFull() {
  // Cleared so that a return starting below the bottom line does not end the round again on each
  // following frame.
  _minHeightFlag = false;
  Log::Info("EndOfRoundStorageFull");
  StopRoundProperties();
  _isOnItsWayDown = true;
}

void CanonPlayer::EnemyHit() {
  // Only freezes the body. _isOnItsWayDown is left alone, so the return waits for
  // EndOfRoundStorageFull, while StartGlide resumes from the same spot.
  StopRoundProperties();
  RoundManager::Instance()->EnemyHit();
}

void CanonPlayer::RollOut() { SetChildBool("RollBack", true); }

void CanonPlayer::RollIntoIdle() {
  // Puts back the exact position from creation, since the return stops within a tolerance of its
  // target.
  Object().SetPosition(_startingVector);
  SetChildBool("RollBack", false);
}

void CanonPlayer::OnHeightUpgraded(float, float) {
  Log::Info("OnHeightUpgraded");
  yeeter->SetHeightMarker();
}

void CanonPlayer::StopRoundProperties() {
  SetChildColliderEnabled(false);
  _rb->SetGravityScale(0.0f);
  _rb->SetLinearDrag(0.0f);
  // With gravity and drag at zero, any leftover velocity would carry the body on and work against
  // the scripted return.
  _rb->SetVelocity({0.0f, 0.0f});
  const Vector3 position = Object().Position();
  // Both legs of the return interpolate from this point, so it must be recorded before the return
  // begins.
  _xQuickFallStart = position.x;
  _yQuickFallStart = position.y;
  pm->ShouldMovePointer = false;
}

void CanonPlayer::OnLateFrame() {
  const Vector3 position = Object().Position();
  // A leg that is under way overwrites this x.
  float x = pm->SteppedX(position.x);
  float y = position.y;
  if (y < kBottomLine && _minHeightFlag) {
    Log::Info("CanonPlayer below the bottom line, _minHeightFlag " + ToText(_minHeightFlag));
    EndOfRoundStorageFull();
    return;  // physics left the body where it is; nothing is written this frame
  }
  const float cameraFollowY = CameraFollowPoint->Position().y;
  if (_isOnItsWayDown && !_isAfterCamFollowPoint) {
    ReturnToCameraFollowPoint(cameraFollowY, x, y);
  }
  // A separate test, not an else: when the first leg arrives it sets the flag, and the second leg
  // starts in the same frame.
  if (_isOnItsWayDown && _isAfterCamFollowPoint) {
    ReturnToLauncher(x, y);
  }
  Object().SetPosition({x, y, position.z});
}

void CanonPlayer::ReturnToCameraFollowPoint(float cameraFollowY, float& x, float& y) {
  // Straight-line distance to x = 0 at the follow height: from (3, 6) to a height of 2 it is 5.
  // The duration is derived from it, so longer falls get their own timing.
  const float distance = Vector3::Distance({_xQuickFallStart, _yQuickFallStart, 0.0f}, {0.0f, cameraFollowY, 0.0f});
  lerpDurationToCamera = LogDuration(distance);
  // Logged every frame of the return: joined in the log's own buffer, not on the heap.
  Log::Info({"CanonPlayer return CameraFollowPoint y ", ToText(cameraFollowY), " y ", ToText(y), " follow ",
             ToText(CameraFollow::follow), " timeElapsedToCamera ", ToText(timeElapsedToCamera)});
  // Tests the height before this frame's step, so an arrival is noticed one frame after the step
  // that reached it.
  const bool arrived = Utils::Approximation(y, cameraFollowY, kArrivalTolerance);
  // If the camera is not following and the height has not been reached, neither branch runs and
  // the leg makes no progress.
  if (CameraFollow::follow && !arrived) {
    const float t = StageFraction(timeElapsedToCamera, lerpDurationToCamera);
    x = Lerp(_xQuickFallStart, 0.0f, t);
    y = Lerp(_yQuickFallStart, cameraFollowY, t);
    timeElapsedToCamera += Time::DeltaTime();
  } else if (arrived) {
    // Stops the camera here, so the second leg moves the player without it.
    CameraFollow::follow = false;
    timeElapsedToCamera = 0.0f;
    _isAfterCamFollowPoint = true;
    // Lowered so that the next round can raise them again from false.
    SetChildBool("jump", false);
    SetChildBool("isFlyingUp", false);
    SetChildBool("isFallingDown", false);
    RewardPopAndOfRound::Instance()->ShowCollected();
  }
}

void CanonPlayer::ReturnToLauncher(float& x, float& y) {
  const float returnY = ReturnPointTransform->Position().y;
  Log::Info({"_isOnItsWayDown ", ToText(_isOnItsWayDown), " _isAfterCamFollowPoint ", ToText(_isAfterCamFollowPoint),
             " y ", ToText(y), " ReturnPointTransform.position.y ", ToText(returnY), " timeElapsedToJello ",
             ToText(timeElapsedToJello), " lerpDurationToJello ", ToText(lerpDurationToJello), " _yQuickFallStart ",
             ToText(_yQuickFallStart)});
  // Clearing both flags ends the return and leaves the next one to begin with the first leg.
  // Position is left as it is, within the tolerance.
  if (Utils::Approximation(y, returnY, kArrivalTolerance)) {
    _isOnItsWayDown = false;
    _isAfterCamFollowPoint = false;
    timeElapsedToJello = 0.0f;
    return;
  }
  const float t = StageFraction(timeElapsedToJello, lerpDurationToJello);
  x = Lerp(_xQuickFallStart, 0.0f, t);
  y = Lerp(_yQuickFallStart, returnY, t);
  // Advanced after use, so the first step of a leg is computed at elapsed time zero.
  timeElapsedToJello += Time::DeltaTime();
}

}  // namespace jg
