#pragma once
// A headless stand-in for the game scene, for the tests of the round and the flight.
//
// SceneTest: the engine with scripted input, physics, silent audio, visibility and UI, a main camera
// at the origin (orthographic size 5 on 1080x1920: 192 pixels per world unit), a canvas with an event
// system and an in-memory preference store. The game's class-wide state is put back around each test;
// the single instances are held by Refs that empty with the previous test's engine, so each scene
// claims them afresh.
//
// RoundSceneTest adds what a round needs, wired as the game scene does: the player (controller, launch,
// steering, rigid body, body child with its trigger), the launcher, the managers, the tap hint, the
// panels and one shop button.
//
// Frames are 1/64 s unless a test says otherwise, so that game time adds up without rounding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The class-wide values as the program started with them, before any test could change them.
struct RemoteConfValues {
  int interFreq;
  float gravityScale;
  float drag;
};
inline const RemoteConfValues kRemoteConfAtStartup{RemoteConf::InterFreq, RemoteConf::GravityScale, RemoteConf::Drag};
inline const bool kCameraFollowAtStartup = CameraFollow::follow;

inline void ResetClassWideGameState() {
  InputManager::OnTouchBegan.Clear();
  InputManager::OnTouchMove.Clear();
  InputManager::OnTouchEnded.Clear();
  CameraFollow::follow = kCameraFollowAtStartup;
  RemoteConf::InterFreq = kRemoteConfAtStartup.interFreq;
  RemoteConf::GravityScale = kRemoteConfAtStartup.gravityScale;
  RemoteConf::Drag = kRemoteConfAtStartup.drag;
  Input::State() = {};
  Screen::SetSize(1080, 1920);
}

// A base constructed before the engine and destroyed after it, so that the store and the reset state
// outlast every hook the engine's teardown runs.
struct GameStateGuard {
  GameStateGuard() {
    ResetClassWideGameState();
    PlayerPrefs::Install(prefs.get());
  }
  ~GameStateGuard() {
    PlayerPrefs::Install(nullptr);
    ResetClassWideGameState();
  }
  GameStateGuard(const GameStateGuard&) = delete;
  GameStateGuard& operator=(const GameStateGuard&) = delete;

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
 protected:
  static constexpr float kRestY = -3.0f;        // the player on the launcher
  static constexpr float kFollowPointY = 4.5f;  // where the camera starts following
  static constexpr float kHalfFieldWidth = 2.8125f;
  static constexpr double kSoundSeconds = 0.25;

  // Sounds the game plays; "swoosh_loop" loops during the rise.
  static std::vector<Sound> GameSounds() {
    std::vector<Sound> sounds;
    for (const char* name : {"jello_launch", "swoosh_loop", "jello_land", "enemy_hit", "eat", "reward_collected",
                             "win", "money_collect", "no_thanks", "tap_upgrade", "no_press"}) {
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
    {
      // Creation hooks wait until everything is wired, as in a scene builder.
      Engine::ConstructionScope scene(engine);
      BuildPlayer();
      BuildManagers();
      cameraObject.AddComponent<CameraFollow>().player = playerObject;
    }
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

  SceneObject& followPoint = engine.CreateObject("CameraFollowPoint");
  SceneObject& returnPoint = engine.CreateObject("ReturnPoint");
  SceneObject& playerObject = engine.CreateObject("Player");
  SceneObject& body = playerObject.CreateChild("Body");
  SceneObject& launcherObject = engine.CreateObject("Jello");
  SceneObject& managers = engine.CreateObject("Managers");
  SceneObject& tapHint = engine.CreateObject("TapToBounce");
  SceneObject& upgradesPanel = engine.CreateObject("UpgradesPanel");
  SceneObject& balancePanel = engine.CreateObject("BalancePanel");
  SceneObject& storagePanel = engine.CreateObject("StoragePanel");
  SceneObject& endOfRoundPanel = engine.CreateObject("EndOfRoundPanel");
  SceneObject& revivePanel = engine.CreateObject("RevivePanel");
  SceneObject& tutorialPanel = engine.CreateObject("TutorialPanel");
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
  void BuildPlayer() {
    followPoint.SetPosition({0.0f, kFollowPointY, 0.0f});
    returnPoint.SetPosition({0.0f, kRestY, 0.0f});
    playerObject.SetTag("Player");
    playerObject.SetPosition({0.0f, kRestY, 0.0f});
    rigidBody = &playerObject.AddComponent<RigidBody>();
    rigidBody->SetGravityScale(0.0f);  // resting on the launcher until the glide
    bodyCollider = &body.AddComponent<PolygonCollider>();
    bodyCollider->SetEnabled(false);  // off until the glide
    child = &body.AddComponent<CanonPlayerChild>();
    body.AddComponent<Animator>(BoolsOnly(
        {{"jump", false}, {"isFlyingUp", false}, {"isFallingDown", false}, {"RollBack", false}, {"IsEating", false}}));
    player = &playerObject.AddComponent<CanonPlayer>();
    player->CameraFollowPoint = followPoint;
    player->ReturnPointTransform = returnPoint;
    yeet = &playerObject.AddComponent<Yeet>();
    yeet->CameraFollowPoint = followPoint;
    mover = &playerObject.AddComponent<PointerMover>();

    launcherObject.SetPosition({0.0f, kRestY - 1.0f, 0.0f});
    launcher = &launcherObject.AddComponent<Canon>();
    launcherObject.AddComponent<Animator>(BoolsOnly({{"fired", false}}));
  }

  void BuildManagers() {
    tapHint.AddComponent<SpriteRenderer>(PlainSprite());
    TapToBounce& hint = tapHint.AddComponent<TapToBounce>();
    upgradesPanel.AddComponent<Animator>(BoolsOnly({{"Show", true}}));
    balancePanel.AddComponent<Animator>(BoolsOnly({{"Show", true}}));
    storagePanel.AddComponent<Animator>(BoolsOnly({{"Show", false}}));
    endOfRoundPanel.SetActive(false);
    revivePanel.SetActive(false);
    tutorialPanel.SetActive(false);
    tutorialPanel.AddComponent<TutorialPanel>();

    managers.AddComponent<InputManager>();
    gameManager = &managers.AddComponent<GameManager>();
    managers.AddComponent<RewardPopAndOfRound>();
    audio = &managers.AddComponent<AudioManager>();
    audio->Sounds = GameSounds();
    startGame = &managers.AddComponent<StartGame>();
    rounds = &managers.AddComponent<RoundManager>();  // after the player: it subscribes to it on creation
    rounds->tapToBounce = hint;
    rounds->jello = *launcher;
    rounds->endOfRoundPanel = endOfRoundPanel;
    rounds->reviePanel = revivePanel;
    rounds->tutorialPanel = tutorialPanel;
    rounds->UpgradesPanelAnimator = *upgradesPanel.GetComponent<Animator>();
    rounds->BalancePanelAnimator = *balancePanel.GetComponent<Animator>();
    rounds->StoragePanelAnimator = *storagePanel.GetComponent<Animator>();
  }
};

}  // namespace jg::testing
