/*
 * Finds the publishing root by name, subscribes to its ready event and starts the scene load when
 * that event is raised. Destruction removes the subscription, so the root holds no callback into a
 * dead loader.
 */
#include "game/flow/game_loader.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/setup_error.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void GameLoader::OnFirstFrame() {
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  _qelManager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  // An absent object and an object without the component both end here.
  if (!_qelManager) {
    throw MissingComponentError("Missing game object QelManager with its QelManager");
  }
  _qelManager->OnQelReady.Add(this, &GameLoader::OnSdkInitialed);
  Log::Info("GameLoader start");
}

void GameLoader::OnSdkInitialed() {
  Log::Info("GameLoader OnSdkInitialed");
  GetEngine().LoadSceneAsync(kGameSceneName);
}

void GameLoader::OnDestroyed() {
  if (QelManager* root = _qelManager.Get()) {
    root->OnQelReady.Remove(this, &GameLoader::OnSdkInitialed);
  }
}

}  // namespace jg
