/*
 * OnYeet arms the flight and OnFrame then advances it until the marker is reached. The current
 * height alone decides which stage runs: the dash below the camera follow point, the climb from
 * there on. Crossing over switches the camera follow on and records where the climb starts. The
 * end stops the loop sound and raises OnMarkerReached.
 */
#include "game/player/yeet.h"

#include <cmath>

#include "game/economy/specs/upgradeable_base.h"
#include "game/feedback/audio_manager.h"
#include "game/player/camera_follow.h"
#include "game/player/canon_player.h"
#include "game/player/lerp.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/render/camera.h"

namespace jg {

void Yeet::OnFirstFrame() {
  SceneObject* playerObject = GetEngine().FindWithTag(PlayerBase::kTag);
  _player = playerObject != nullptr ? playerObject->GetComponent<CanonPlayer>() : nullptr;
  if (_player && _player->Props) {
    heightSpec = _player->Props->GetSpecFieldByName("HEIGHT");
  }
}

void Yeet::OnYeet() {
  _player->AnimateFlyingUp();
  const Vector3 position = Object().Position();
  _startPositionVector = position.XY();
  shouldmove = true;
  AudioManager::Instance()->Play("swoosh_loop");
}

void Yeet::SetHeightMarker() {
  _currentHeightMarkerPositionY = heightSpec->GetSpecIntValue() * kUnitsPerMetre;
  // A distance of 1000 gives log10(100) / 1.5, about 1.33 s. At 10 or less the duration is zero or
  // negative, and StageFraction then counts the climb as complete at once.
  const float distance = std::fabs(static_cast<float>(_currentHeightMarkerPositionY) - Object().Position().y);
  lerpDuration = LogDuration(distance);
  Log::Info("lerpDuration set: " + ToText(lerpDuration));
}

void Yeet::OnFrame() {
  if (shouldmove) {
    HandleUpMovementV2();
  }
}

void Yeet::HandleUpMovementV2() {
  const Vector3 position = Object().Position();
  const float followY = CameraFollowPoint->Position().y;
  if (position.y < followY) {
    const float y = Lerp(_startPositionVector.y, followY, StageFraction(_firstTimeElapsed, _firstLerpingDuration));
    _firstTimeElapsed += Time::DeltaTime();
    Object().SetPosition({position.x, y, position.z});
    return;
  }
  // The flag doubles as a guard: while it is up, the climb's start is not recorded again.
  if (!CameraFollow::follow) {
    _firstTimeElapsed = 0.0f;
    if (Camera* camera = Camera::Main()) {
      if (auto* follow = camera->GetComponent<CameraFollow>()) {
        follow->ResetOffset();
      }
    }
    CameraFollow::follow = true;
    _startPosition2Vector = position.XY();
  }
  HandleUpMovement();
}

void Yeet::HandleUpMovement() {
  if (_currentHeightMarkerPositionY < kMarkerSetThreshold) {
    SetHeightMarker();
  }
  const Vector3 position = Object().Position();
  const auto marker = static_cast<float>(_currentHeightMarkerPositionY);
  if (position.y < marker) {
    // Easing twice flattens both ends further: a fraction of 0.25 becomes 0.156, then about 0.066.
    const float eased = Smooth(Smooth(StageFraction(timeElapsed, lerpDuration)));
    // Lerp returns the marker itself once the fraction reaches 1; a value just short of it would
    // keep the height test above true.
    const float y = Lerp(_startPosition2Vector.y, marker, eased);
    _valueToLerp = y;
    timeElapsed += Time::DeltaTime();
    Object().SetPosition({position.x, y, position.z});
    return;
  }
  timeElapsed = 0.0f;
  shouldmove = false;
  AudioManager::Instance()->Stop("swoosh_loop");
  OnMarkerReached.Raise(_currentHeightMarkerPositionY);
}

}  // namespace jg
