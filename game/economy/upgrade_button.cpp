/*
 * Plays one sound for each purchase outcome and stays silent when there is no audio manager.
 */
#include "game/economy/upgrade_button.h"

#include "game/feedback/audio_manager.h"

namespace jg {

void UpgradeButton::OnUpgradeSuccess() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("tap_upgrade");
  }
}

void UpgradeButton::OnCantUpgrade() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("no_press");
  }
}

}  // namespace jg
