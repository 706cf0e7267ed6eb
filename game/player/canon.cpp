/*
 * Raises and lowers the animator's "fired" flag, and on launch plays a sound and calls the player,
 * which is looked up by tag on the first frame.
 */
#include "game/player/canon.h"

#include "game/feedback/audio_manager.h"
#include "game/player/player_base.h"
#include "game/player/yeet.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace jg {

void Canon::OnFirstFrame() { _player = GetEngine().FindWithTag(PlayerBase::kTag); }

void Canon::SetFired(bool fired) {
  if (Animator* animator = GetComponent<Animator>()) {
    animator->SetBool("fired", fired);
  }
}

void Canon::StartJelloAnimation() { SetFired(true); }

void Canon::Yeet() {
  AudioManager::Instance()->Play("jello_launch");
  if (_player) {
    // Qualified because inside this class plain Yeet names the method.
    _player->GetComponent<jg::Yeet>()->OnYeet();
  }
}

void Canon::ResetAnimation() { SetFired(false); }

}  // namespace jg
