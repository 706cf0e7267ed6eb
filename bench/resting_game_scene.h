#pragma once
// RestingGameScene: the game scene in a headless engine with a store in memory, run until it rests
// (waiting for the tap, labels written, routines and animators settled), for benchmarks that time
// frames of it.

#include <memory>

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"

namespace jg::bench {

class RestingGameScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kSettlingFrames = 120;

  RestingGameScene() {
    Log::SetStderrEnabled(false);
    Screen::SetSize(1080, 1920);
    PlayerPrefs::Install(prefs_.get());
    engine_ = std::make_unique<Engine>(EngineConfig{.seed = 1, .headless = true});
    AddGameSystems(*engine_, {});
    RegisterGameScenes(*engine_);
    engine_->LoadScene(kGameSceneName);
    for (int i = 0; i < kSettlingFrames; ++i) {
      engine_->RunFrame(kFrame);
    }
  }
  RestingGameScene(const RestingGameScene&) = delete;
  RestingGameScene& operator=(const RestingGameScene&) = delete;
  ~RestingGameScene() {
    engine_.reset();  // before the store it reads and writes
    PlayerPrefs::Install(nullptr);
  }

  Engine& GetEngine() { return *engine_; }
  void RunFrame() { engine_->RunFrame(kFrame); }

 private:
  std::unique_ptr<PrefStore> prefs_ = PrefStore::OpenInMemory();
  std::unique_ptr<Engine> engine_;
};

}  // namespace jg::bench
