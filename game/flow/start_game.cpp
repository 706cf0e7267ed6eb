/*
 * Forwards two parameterless calls to the RoundManager instance, which must already exist.
 */
#include "game/flow/start_game.h"

#include "game/flow/round_manager.h"

namespace jg {

void StartGame::StartRound() { RoundManager::Instance()->StartRoundStep1(); }

void StartGame::EndRound() { RoundManager::Instance()->EndRoundStep14(); }

}  // namespace jg
