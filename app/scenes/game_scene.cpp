/*
 * Assembles the playable scene in three passes: the world, the UI, then one "Managers" object
 * whose components run the round. The first two passes return small structs of references to what
 * they built, and the last pass uses them to wire managers to panels and world objects. That
 * wiring runs through direct field assignments and event calls, so the managers have to come last,
 * when both structs are filled. The structs are locals that end with the build; the wired objects
 * are what must live on.
 */
#include "app/scenes/game_scene.h"

#include "app/content/sound_library.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/game_scene_ui.h"
#include "app/scenes/game_scene_world.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/sky_templates.h"
#include "game/economy/player_props_base.h"
#include "game/economy/specs/height.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/economy/storage_left_round.h"
#include "game/economy/upgrade_base.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/reward_pop_and_of_round.h"
#include "game/feedback/value_burst_stack.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/round_manager.h"
#include "game/flow/tap_to_bounce.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/screens/offline_gains_panel.h"
#include "game/screens/offline_measure.h"
#include "game/world/reward_looper.h"
#include "game/world/value_burst_pool.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "publishing/core/score_tracker.h"

namespace jg {
namespace {

// Value bursts made with the scene, more than bot play has ever shown at once (nine, in a long glide
// eating every reward), so eating rewards makes none.
constexpr std::size_t kReservedBursts = 16;

void AddSounds(AudioManager& audio) {
  for (std::string_view name : SoundLibrary::Names()) {
    Sound sound;
    sound.name = std::string(name);
    sound.Clip = SoundLibrary::Make(name);
    // The one name that loops also gets the lower volume on the next line: "swoosh_loop" plays at
    // 0.45 under one-shot sounds at 0.8.
    sound.Loop = name == "swoosh_loop";
    sound.Volume = sound.Loop ? 0.45f : 0.8f;
    audio.Sounds.push_back(std::move(sound));
  }
}

// The first round can start once the time away has been paid (or found to be worth nothing): the
// offline panel attaches the tap-to-start listener.
void AddOfflineEarnings(SceneObject& managers, const GameSceneUi& ui) {
  OfflineMeasure& measure = managers.AddComponent<OfflineMeasure>();
  // Without the panel the measure is still added, but nothing here listens for its gift.
  if (ui.offlineGains != nullptr) {
    ui.offlineGains->offlineMeasure = measure;
    measure.OnOfflineGift.AddCall(ui.offlineGains, &OfflineGainsPanel::OfflineRewardReceived);
  }
}

// Looks the player and its spec up afresh on each call, so the result follows upgrades and a
// replaced player. Gives 0 when there is no player, no props or no spec of that name.
int PlayerHeightValue() {
  const CanonPlayer* player = CanonPlayer::Instance();
  const UpgradeableSpecBase* height =
      player != nullptr && player->Props ? player->Props->GetSpecFieldByName(HeightSpec::SpecName) : nullptr;
  return height != nullptr ? height->GetSpecIntValue() : 0;
}

void AddHeightMilestones(SceneObject& managers, const GameSceneUi& ui) {
  ScoreTracker& tracker = managers.AddComponent<ScoreTracker>();
  // The tracker receives the function itself, not a number read now, so a level bought later is
  // seen when it asks.
  tracker.HeightSpec = PlayerHeightValue;
  // With no height button the tracker can still read the height, but no upgrade event reaches it
  // from here.
  if (ui.heightUpgrade != nullptr) {
    ui.heightUpgrade->OnUpgraded.AddCall(&tracker, &ScoreTracker::OnHeightUpgraded);
  }
}

// After the player: the sequencer subscribes to the player controller on creation.
void BuildManagers(Engine& engine, const GameSceneWorld& world, const GameSceneUi& ui) {
  SceneObject& managers = engine.CreateObject("Managers");
  managers.AddComponent<InputManager>();
  managers.AddComponent<GameManager>();
  managers.AddComponent<RewardPopAndOfRound>().RewardPopPrefab = &GetSkyTemplates().rewardPop;
  managers.AddComponent<ValueBurstStack>();
  ValueBurstPool::Of(engine).Reserve(GetSkyTemplates().valueBurst, kReservedBursts);
  AddSounds(managers.AddComponent<AudioManager>());
  ConnectRound(managers.AddComponent<RoundManager>(), world, ui);
  AddOfflineEarnings(managers, ui);
  AddHeightMilestones(managers, ui);
}

}  // namespace

// Only assigns references and creates nothing, so the world and the UI must be built before the
// call. Calling it again overwrites the earlier wiring rather than adding to it, unlike the event
// calls above.
void ConnectRound(RoundManager& rounds, const GameSceneWorld& world, const GameSceneUi& ui) {
  rounds.tapToBounce = world.tapHint;
  rounds.jello = world.launcher;
  rounds.endOfRoundPanel = ui.endOfRoundPanel;
  rounds.reviePanel = ui.revivePanel;
  rounds.tutorialPanel = ui.tutorialPanel;
  rounds.rewardLooper = world.sky.rewardLooper;
  rounds.storageLeftRound = ui.storageLeftRound;
  rounds.BalancePanelAnimator = ui.balancePanelAnimator;
  rounds.StoragePanelAnimator = ui.storagePanelAnimator;
  rounds.UpgradesPanelAnimator = ui.upgradesPanelAnimator;
}

void BuildGameScene(Engine& engine, Scene&) {
  const GameSceneWorld world = BuildGameSceneWorld(engine);
  const GameSceneUi ui = BuildGameSceneUi(engine);
  BuildManagers(engine, world, ui);
}

}  // namespace jg
