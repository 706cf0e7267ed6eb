#include "game/flow/game_manager.h"

#include "game/flow/input_manager.h"
#include "game/flow/round_manager.h"
#include "game/flow/utils.h"
#include "platform/core/log.h"

namespace jg {

void GameManager::AttachListeners() {
  InputManager::OnTouchBegan.Add(this, &GameManager::StartGame);
  ++_attachedListeners;
}

void GameManager::StartGame(int, Vector3, TouchPhase) {
  Log::Info("StartGame");
  if (Utils::IsPointerOverButtonObject()) {
    return;  // a tap on the shop stays a shop tap; keep waiting for the next one
  }
  InputManager::OnTouchBegan.Remove(this, &GameManager::StartGame);
  --_attachedListeners;
  RoundManager::Instance()->StartRoundStep0();
}

}  // namespace jg
