#pragma once
// A headless stand-in for the game scene, for the tests of the round and the flight.
//
// SceneTest: the engine with scripted input, physics, silent audio, visibility and UI, a main camera
// at the origin (orthographic size 5 on 1080x1920: 192 pixels per world unit), a canvas with an event
// system and an in-memory preference store. Each test runs in a fresh application context, so the
// game's class-wide state starts as the program's does; the single instances are held by Refs that
// empty with the previous test's engine, so each scene claims them afresh.
//
// RoundSceneTest adds what a round needs: the game scene's own jelly, launcher, camera follow point,
// return point, tap hint and round-end panels (payout, revive, offline gains), built by the scene's
// builders; the managers, with the sequencer wired as the scene wires it; stand-ins for the shop's
// panels, which the sequencer only slides, and one shop button. Nothing animates (the engine has no
// animation system): the tests call the animation events where the clips would.
//
// Frames are 1/64 s unless a test says otherwise, so that game time adds up without rounding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenes/game_scene.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/game_scene_ui.h"
#include "app/scenes/round_end_panels.h"
#include "app/scenes/game_scene_world.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/reward_pop_and_of_round.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/remote_conf.h"
#include "game/flow/round_manager.h"
#include "game/flow/start_game.h"
#include "game/flow/tap_to_bounce.h"
#include "game/flow/tutorial_panel.h"
#include "game/player/camera_follow.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/player/canon_player_child.h"
#include "game/player/pointer_mover.h"
#include "game/player/yeet.h"
#include "game/world/reward.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/engine_system.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

// Writes Input::State() in the input step, as an input source does. What a test sets is what the next
// frame sees; touches and the mouse edges last one frame, the held button and its position carry on.
class FakeInput : public EngineSystem {
 public:
  void SetTouches(std::vector<Touch> touches) {
    next_.touches = std::move(touches);
    if (!next_.touches.empty()) {
      next_.mousePosition = next_.touches.front().position;  // the platform's pointer follows the primary touch
    }
  }
  void SetTouch(TouchPhase phase, Vector2 screen, int fingerId = 0) { SetTouches({{fingerId, screen, phase}}); }
  void PressMouse(Vector2 screen) {
    next_.mousePosition = screen;
    next_.mousePressedThisFrame = true;
    next_.mouseHeld = true;
  }
  void MoveMouse(Vector2 screen) { next_.mousePosition = screen; }
  void ReleaseMouse(Vector2 screen) {
    next_.mousePosition = screen;
    next_.mouseHeld = false;
    next_.mouseReleasedThisFrame = true;
  }

  void PollInput() override {
    Input::State() = next_;
    next_.BeginFrame();
  }

 private:
  InputState next_;
};

// A base constructed before the engine and destroyed after it, so that the store outlasts every hook
// the engine's teardown runs.
struct GameStateGuard {
  const std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
};

inline std::shared_ptr<const Sprite> PlainSprite(int pixels = 100) {
  auto image = std::make_shared<Image>();
  image->width = pixels;
  image->height = pixels;
  image->rgba.assign(static_cast<std::size_t>(pixels) * pixels * 4, 255);
  return std::make_shared<const Sprite>(std::move(image));
}

inline std::shared_ptr<const AudioClip> Clip(std::string name, double seconds) {
  const auto samples = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(samples, 0.25f));
}

// A reward as the spawners make one: a picture, a trigger and a first child, the special marker, that
// the scene starts hidden.
inline Reward& MakeReward(Engine& engine, Vector3 at, bool special = false) {
  SceneObject& object = engine.CreateObject("Reward_");
  object.SetPosition(at);
  object.CreateChild("Glow").SetActive(false);
  object.AddComponent<SpriteRenderer>(PlainSprite());
  object.AddComponent<PolygonCollider>();
  Reward& reward = object.AddComponent<Reward>();
  if (special) reward.SetIsSpecial(true);
  return reward;
}

inline AnimatorController BoolsOnly(const std::vector<std::pair<std::string, bool>>& bools) {
  AnimatorController controller;
  for (const auto& [name, value] : bools) controller.AddBool(name, value);
  return controller;
}

class SceneTest : public GameStateGuard, public EngineTest {
 protected:
  static constexpr float kStep = 1.0f / 64.0f;

  SceneTest() {
    PlayerPrefs::Install(prefs.get());
    auto backend = std::make_unique<SilentAudioBackend>();
    silent = backend.get();
    engine.AddSystem<AudioSystem>(std::move(backend));
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Camera>().orthographicSize = 5.0f;
    canvas.AddComponent<Canvas>();
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  }

  void Step(int frames = 1, float seconds = kStep) { RunFrames(frames, seconds); }

  // Runs frames until the condition holds, at most maxFrames of them; false if it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000, float seconds = kStep) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine.RunFrame(seconds);
    }
    return done();
  }

  // Where the main camera shows a world point.
  static Vector2 ScreenOf(Vector2 world) { return Camera::Main()->WorldToScreenPoint(Vector3(world)).XY(); }
  static Vector2 WorldOf(Vector2 screen) { return Camera::Main()->ScreenToWorldPoint(Vector3(screen)).XY(); }

  // A UI element on the canvas, its middle at `center` screen pixels (the canvas scale is 1 on
  // 1080x1920).
  SceneObject& AddUiElement(const std::string& name, Vector2 center, Vector2 size = {300.0f, 150.0f}) {
    SceneObject& element = canvas.CreateChild(name);
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(center);
    return element;
  }
  SceneObject& AddUiButton(const std::string& name, Vector2 center) {
    SceneObject& element = AddUiElement(name, center);
    element.AddComponent<UIImage>();
    element.AddComponent<Button>();
    return element;
  }

  // The log's info entries that read exactly this.
  int CountInfo(std::string_view message) const {
    int count = 0;
    for (const LogEntry& entry : log.entries) {
      count += entry.level == LogLevel::Info && entry.message == message ? 1 : 0;
    }
    return count;
  }

  // The sounds played and stopped, in order, as "play eat" / "stop swoosh_loop".
  std::vector<std::string> SoundLog(std::size_t from = 0) const {
    std::vector<std::string> lines;
    const auto& records = silent->Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      const bool play = records[i].kind == SilentAudioBackend::Record::Kind::Play;
      lines.push_back((play ? "play " : "stop ") + std::string(records[i].clip));
    }
    return lines;
  }

  FakeInput& input = engine.AddSystem<FakeInput>();  // first, so that the UI reads this frame's input
  PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();
  RenderSystem& render = engine.AddSystem<RenderSystem>();
  UISystem& ui = engine.AddSystem<UISystem>();
  SilentAudioBackend* silent = nullptr;
  SceneObject& cameraObject = engine.CreateObject("Main Camera");
  SceneObject& canvas = engine.CreateObject("Canvas");
};

class RoundSceneTest : public SceneTest {
 private:
  // Open from the first member to the end of the constructor: creation hooks wait until everything is
  // wired, as in a scene builder.
  std::optional<Engine::ConstructionScope> building_{std::in_place, engine};
  // The game scene's own jelly, launcher and the points between which it travels.
  GameSceneWorld world_ = BuildJelly(engine);

 protected:
  static constexpr float kRestY = layout::kPlayerRest.y;                // the player on the launcher
  static constexpr float kFollowPointY = layout::kCameraFollowPoint.y;  // where the camera starts following
  static constexpr float kHalfFieldWidth = 2.8125f;
  static constexpr double kSoundSeconds = 0.25;

  // Sounds the game plays; "swoosh_loop" loops during the rise.
  static std::vector<Sound> GameSounds() {
    std::vector<Sound> sounds;
    for (const char* name : {"jello_launch", "swoosh_loop", "jello_land", "enemy_hit", "eat", "reward_collected", "win",
                             "money_collect", "no_thanks", "tap_upgrade", "no_press"}) {
      Sound sound;
      sound.name = name;
      sound.Loop = std::string_view(name) == "swoosh_loop";
      sound.Clip = Clip(name, kSoundSeconds);
      sounds.push_back(std::move(sound));
    }
    return sounds;
  }

  RoundSceneTest() {
    EXPECT_EQ(CanonPlayer::Instance(), nullptr) << "left over from an earlier test";
    EXPECT_EQ(RoundManager::Instance(), nullptr) << "left over from an earlier test";
    FindPlayerParts();
    BuildManagers();
    cameraObject.AddComponent<CameraFollow>().player = playerObject;
    building_.reset();
    Step();  // first frames: sources made, the player found, the camera offset taken
  }

  // The launcher's fire event: the rise starts.
  void Launch() { launcher->Yeet(); }

  bool StepUntilMarker() {
    return StepUntil([this] { return !yeet->shouldmove; });
  }

  // The body's trigger meets these; names follow the spawners' ("Reward_", "Enemy_"). A reward the
  // camera sees takes the value of its height, whatever amount it was given.
  Reward& AddReward(Vector3 at, int amount, bool special = false) {
    Reward& reward = MakeReward(engine, at, special);
    reward.RewardAmount = amount;
    return reward;
  }
  PolygonCollider& AddEnemy(Vector3 at, std::string name = "Enemy_") {
    SceneObject& object = engine.CreateObject(std::move(name));
    object.SetPosition(at);
    return object.AddComponent<PolygonCollider>();
  }

  Vector3 PlayerPosition() const { return playerObject.Position(); }
  bool BodyBool(std::string_view name) const { return body.GetComponent<Animator>()->GetBool(name); }
  bool PanelShown(SceneObject& panel) const { return panel.GetComponent<Animator>()->GetBool("Show"); }
  bool HintVisible() const { return tapHint.GetComponent<SpriteRenderer>()->Enabled(); }

  SceneObject& followPoint = *world_.followPoint;
  SceneObject& returnPoint = *world_.returnPoint;
  SceneObject& playerObject = *world_.player;
  SceneObject& body = *playerObject.FindChild(names::kPlayerBody);
  SceneObject& launcherObject = world_.launcher->Object();
  SceneObject& managers = engine.CreateObject("Managers");
  SceneObject& tapHint = BuildTapHint(engine).Object();
  // The shop's panels stand in for the UI's: what the sequencer switches, without their contents.
  SceneObject& upgradesPanel = engine.CreateObject(std::string(names::kUpgradesPanel));
  SceneObject& balancePanel = engine.CreateObject(std::string(names::kBalancePanel));
  SceneObject& storagePanel = engine.CreateObject(std::string(names::kStoragePanel));
  // The scene's own payout, revive and offline gains panels, on the canvas.
  RoundEndPanels roundEndPanels = BuildRoundEndPanels(engine, canvas);
  SceneObject& endOfRoundPanel = *roundEndPanels.endOfRoundPanel;
  SceneObject& revivePanel = *roundEndPanels.revivePanel;
  SceneObject& tutorialPanel = engine.CreateObject(std::string(names::kTutorialPanel));
  SceneObject& shopButton = AddUiButton("UpgradeButton", {540.0f, 200.0f});

  CanonPlayer* player = nullptr;
  CanonPlayerChild* child = nullptr;
  Yeet* yeet = nullptr;
  PointerMover* mover = nullptr;
  RigidBody* rigidBody = nullptr;
  PolygonCollider* bodyCollider = nullptr;
  Canon* launcher = nullptr;
  AudioManager* audio = nullptr;
  RoundManager* rounds = nullptr;
  GameManager* gameManager = nullptr;
  StartGame* startGame = nullptr;

 private:
  static GameSceneWorld BuildJelly(Engine& engine) {
    GameSceneWorld world;
    BuildJellyAndLauncher(engine, world);
    return world;
  }

  void FindPlayerParts() {
    player = playerObject.GetComponent<CanonPlayer>();
    yeet = playerObject.GetComponent<Yeet>();
    mover = playerObject.GetComponent<PointerMover>();
    rigidBody = playerObject.GetComponent<RigidBody>();
    child = body.GetComponent<CanonPlayerChild>();
    bodyCollider = body.GetComponent<PolygonCollider>();
    launcher = world_.launcher;
    world_.tapHint = tapHint.GetComponent<TapToBounce>();
  }

  // The sequencer's panels as the scene starts them: the shop shown, the meter hidden, the rest closed.
  GameSceneUi Panels() {
    upgradesPanel.AddComponent<Animator>(BoolsOnly({{"Show", true}}));
    balancePanel.AddComponent<Animator>(BoolsOnly({{"Show", true}}));
    storagePanel.AddComponent<Animator>(BoolsOnly({{"Show", false}}));
    tutorialPanel.SetActive(false);
    tutorialPanel.AddComponent<TutorialPanel>();
    GameSceneUi ui;
    ui.upgradesPanel = &upgradesPanel;
    ui.balancePanel = &balancePanel;
    ui.storagePanel = &storagePanel;
    ui.tutorialPanel = &tutorialPanel;
    ui.endOfRoundPanel = &endOfRoundPanel;
    ui.revivePanel = &revivePanel;
    ui.upgradesPanelAnimator = upgradesPanel.GetComponent<Animator>();
    ui.balancePanelAnimator = balancePanel.GetComponent<Animator>();
    ui.storagePanelAnimator = storagePanel.GetComponent<Animator>();
    return ui;
  }

  void BuildManagers() {
    const GameSceneUi ui = Panels();
    managers.AddComponent<InputManager>();
    gameManager = &managers.AddComponent<GameManager>();
    managers.AddComponent<RewardPopAndOfRound>();
    audio = &managers.AddComponent<AudioManager>();
    audio->Sounds = GameSounds();
    startGame = &managers.AddComponent<StartGame>();
    rounds = &managers.AddComponent<RoundManager>();  // after the player: it subscribes to it on creation
    ConnectRound(*rounds, world_, ui);
  }
};

}  // namespace jg::testing
