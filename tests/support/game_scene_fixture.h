#pragma once
// The real game scene in a headless engine, in an application context of its own, with input the test
// writes frame by frame, a store in memory and the log captured.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "game/flow/remote_conf.h"
#include "platform/core/application_context.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/input/input_source.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

// Input for the next frame, as a script would give it.
class TestInput : public InputSource {
 public:
  void Fill(InputState& state, std::int64_t) override {
    if (touch_) {
      state.touches.push_back(*touch_);
      touch_.reset();
    }
    if (pressAt_) {
      state.mousePosition = *pressAt_;
      state.mousePressedThisFrame = true;
      state.mouseHeld = true;
      pressAt_.reset();
    } else if (moveTo_) {
      state.mousePosition = *moveTo_;
      moveTo_.reset();
    } else if (release_) {
      state.mouseReleasedThisFrame = true;
      state.mouseHeld = false;
      release_ = false;
    }
  }
  void Press(Vector2 at) { pressAt_ = at; }
  void MoveTo(Vector2 at) { moveTo_ = at; }
  void Release() { release_ = true; }
  // The primary finger in the next frame.
  void TouchAt(Vector2 at, TouchPhase phase) { touch_ = Touch{0, at, phase}; }

 private:
  std::optional<Touch> touch_;
  std::optional<Vector2> pressAt_;
  std::optional<Vector2> moveTo_;
  bool release_ = false;
};

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameSceneTest() {
    PlayerPrefs::Install(prefs.get());
    auto source = std::make_unique<TestInput>();
    input = source.get();
    GameSystemsSetup setup;
    setup.input = std::move(source);
    AddGameSystems(engine, std::move(setup));
    RegisterGameScenes(engine);
  }

  void LoadGameScene() { ASSERT_TRUE(engine.LoadScene(kGameSceneName)); }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  // Runs frames until the condition holds; false when it did not within the limit.
  bool RunUntil(const std::function<bool()>& condition, int frameLimit = 3000) {
    for (int i = 0; i < frameLimit; ++i) {
      if (condition()) return true;
      engine.RunFrame(kFrame);
    }
    return condition();
  }
  // A tap with the mouse: down in one frame, up in the next.
  void Tap(Vector2 at) {
    input->Press(at);
    engine.RunFrame(kFrame);
    input->Release();
    engine.RunFrame(kFrame);
  }
  int CountLines(std::string_view text) const {
    int count = 0;
    for (const LogEntry& entry : log.entries) count += entry.message == text ? 1 : 0;
    return count;
  }
  bool Logged(std::string_view text) const { return CountLines(text) > 0; }

  ApplicationContext context;  // a fresh process's state, for this test alone
  LogCapture log;
  std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
  Engine engine{EngineConfig{.seed = 7, .headless = true}};
  TestInput* input = nullptr;
};

}  // namespace jg::testing
