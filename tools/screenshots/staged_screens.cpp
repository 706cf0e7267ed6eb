#include "tools/screenshots/staged_screens.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/game_systems.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/scene_catalog.h"
#include "app/scenes/sky_templates.h"
#include "game/economy/upgrade_base.h"
#include "game/player/canon_player.h"
#include "game/screens/end_round_panel.h"
#include "game/screens/free_upgrade_offer_trigger.h"
#include "game/screens/offline_gains_panel.h"
#include "platform/core/application_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/render/offscreen_renderer.h"

namespace jg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene on its own, as a player sees it after the boot, with the store the moment needs. Each
// moment is staged in an application context of its own, so none inherits what the one before left.
class StagedGame {
 public:
  StagedGame(OffscreenRenderer& renderer, int width, int height, const std::function<void(PrefStore&)>& seedStore)
      : renderer_(renderer) {
    // The staged scene has no publishing layer, and says so on every render; the pictures are the point.
    Log::SetStderrEnabled(false);
    Screen::SetSize(width, height);
    seedStore(*prefs_);
    PlayerPrefs::Install(prefs_.get());
    GameSystemsSetup setup;
    setup.renderer = &renderer_;
    // The staged moments read the renderer's picture directly rather than asking for a screenshot,
    // so every frame must draw.
    setup.drawOnlyScreenshots = false;
    AddGameSystems(engine_, std::move(setup));
    RegisterGameScenes(engine_);
    engine_.LoadScene(kGameSceneName);
    Run(0.1f);
  }
  ~StagedGame() { PlayerPrefs::Install(nullptr); }
  StagedGame(const StagedGame&) = delete;
  StagedGame& operator=(const StagedGame&) = delete;

  void Run(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += kFrame) {
      engine_.RunFrame(kFrame);
    }
  }

  // Any object of the scene, active or not.
  SceneObject& Find(std::string_view name) {
    SceneObject* found = nullptr;
    engine_.ForEachObject([&](SceneObject& object) { found = object.Name() == name ? &object : found; }, true);
    if (found == nullptr) {
      throw std::runtime_error("the game scene has no " + std::string(name));
    }
    return *found;
  }

  void Instantiate(const Template& prefab, Vector3 at) { engine_.Instantiate(prefab, at); }

  std::optional<Image> Capture() {
    Image picture;
    return renderer_.Capture(picture) ? std::optional<Image>(std::move(picture)) : std::nullopt;
  }

 private:
  ApplicationContext context_;
  std::unique_ptr<PrefStore> prefs_ = PrefStore::OpenInMemory();
  OffscreenRenderer& renderer_;
  Engine engine_{EngineConfig{.seed = 11, .headless = true}};
};

void FreshStore(PrefStore&) {}

// Far past the first rounds: every label at its longest.
void RichStore(PrefStore& store) {
  store.SetFloat("PLAYER_BALANCE", 1.23e15f);
  store.SetFloat("HEIGHTSPEC_VALUE", 123456.0f);
  store.SetFloat("HEIGHTCOST", 1e27f);
  store.SetFloat("STORAGESPEC_VALUE", 999999.0f);
  store.SetFloat("STORAGECOST", 123456.0f);
  store.SetFloat("OFFLINESPEC_VALUE", 1234567.0f);
  store.SetFloat("OFFLINECOST", 1.23e15f);
}

// One card in reach, two beyond it.
void CardStatesStore(PrefStore& store) {
  store.SetFloat("PLAYER_BALANCE", 150.0f);
  store.SetFloat("HEIGHTCOST", 100.0f);
  store.SetFloat("STORAGECOST", 5000.0f);
  store.SetFloat("OFFLINECOST", 9000.0f);
}

void OpenPayout(StagedGame& game, int take, float secondsOpen) {
  SceneObject& panel = game.Find(names::kEndOfRoundPanel);
  panel.SetActive(true);
  panel.GetComponent<EndRoundPanel>()->SetTotalRewardCollected(take);
  game.Run(secondsOpen);
}

struct Stage {
  StagedScreen screen;
  void (*seedStore)(PrefStore&);
  void (*stage)(StagedGame&);
};

const Stage kStages[] = {
    {{"shop_fresh", "the shop of a new player"}, FreshStore, [](StagedGame& game) { game.Run(0.5f); }},
    {{"shop_rich", "the shop with numbers far past the first rounds"},
     RichStore,
     [](StagedGame& game) { game.Run(0.5f); }},
    {{"cards_states", "a card in reach, one beyond it, and one just refused"},
     CardStatesStore,
     [](StagedGame& game) {
       game.Run(0.3f);
       game.Find(names::kOfflineButton.object).GetComponent<UpgradeBase>()->OnUpgradeClicked();
       game.Run(0.05f);  // mid-shake
     }},
    {{"free_card", "a card offered free for a video"},
     FreshStore,
     [](StagedGame& game) {
       game.Find(names::kUpgradesPanel).GetComponent<FreeUpgradeOfferTrigger>()->OnShopShown();
       game.Run(0.5f);
     }},
    {{"payout_counting", "the payout counting the take up"},
     FreshStore,
     [](StagedGame& game) { OpenPayout(game, 5580, 0.45f); }},
    {{"payout_large", "the payout at 1.5B EVO"},
     FreshStore,
     [](StagedGame& game) { OpenPayout(game, 1'500'000'000, 3.0f); }},
    {{"enemy_hit", "an enemy hit: the flash, the shake and the blushing jelly"},
     FreshStore,
     [](StagedGame& game) {
       SceneObject& player = game.Find(names::kPlayer);
       player.SetPosition({0.3f, 2.55f, 0.0f});  // where the glide holds it on screen
       game.Instantiate(GetSkyTemplates().enemy, {1.0f, 3.0f, 0.0f});
       game.Run(0.05f);
       CanonPlayer::Instance()->EnemyHit();
       game.Run(0.07f);
     }},
    {{"revive", "the revive offer before \"No, thanks\" fades in"},
     FreshStore,
     [](StagedGame& game) {
       game.Find(names::kRevivePanel).SetActive(true);
       game.Run(1.0f);
     }},
    {{"offline_large", "the offline gains panel with a large gift"},
     FreshStore,
     [](StagedGame& game) {
       game.Find(names::kOfflineGainsPanel).GetComponent<OfflineGainsPanel>()->OfflineRewardReceived(1'430'000'000);
       game.Run(0.6f);
     }},
};

// One renderer per size for the whole process: the art keeps its textures for the renderer that
// made them.
OffscreenRenderer& RendererOfSize(int width, int height) {
  static std::map<std::pair<int, int>, std::unique_ptr<OffscreenRenderer>> renderers;
  std::unique_ptr<OffscreenRenderer>& renderer = renderers[{width, height}];
  if (!renderer) {
    renderer = std::make_unique<OffscreenRenderer>(width, height);
  }
  return *renderer;
}

}  // namespace

std::span<const StagedScreen> StagedScreens() {
  static const std::vector<StagedScreen> screens = [] {
    std::vector<StagedScreen> all;
    for (const Stage& stage : kStages) all.push_back(stage.screen);
    return all;
  }();
  return screens;
}

std::optional<Image> RenderStagedScreen(std::string_view name, int width, int height) {
  const auto stage = std::find_if(std::begin(kStages), std::end(kStages),
                                  [name](const Stage& candidate) { return candidate.screen.name == name; });
  if (stage == std::end(kStages)) {
    return std::nullopt;
  }
  StagedGame game(RendererOfSize(width, height), width, height, stage->seedStore);
  stage->stage(game);
  return game.Capture();
}

}  // namespace jg
