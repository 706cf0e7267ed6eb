/*
 * Describes each sky object as a name plus a function that fills in an empty root. GetSkyTemplates
 * ties them together in one static set: the reward points at the burst, the tile at the reward and
 * the enemy, and the pop at its text. Those links are plain addresses into the set, which stays in
 * place for the rest of the process.
 */
#include "app/scenes/sky_templates.h"

#include <vector>

#include "app/content/art_library.h"
#include "app/content/sky_animations.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/text_shadow.h"
#include "game/feedback/reward_pop.h"
#include "game/flow/utils.h"
#include "game/world/enemy.h"
#include "game/world/reward.h"
#include "game/world/reward_tile.h"
#include "platform/anim/animator.h"
#include "platform/physics/polygon_collider.h"
#include "platform/render/cull_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace jg {
namespace {

constexpr float kPickupScale = 1.35f;
constexpr float kEnemyScale = 1.1f;
constexpr Color kBurstGold{1.0f, 0.86f, 0.2f, 1.0f};
constexpr Color kShadowInk{0.22f, 0.08f, 0.3f, 0.55f};

// A label with its dark twin a little below and to the right.
WorldText& AddShadowedText(SceneObject& object, float fontSize, Color color, int order) {
  // Both texts start empty. Whoever uses the label sets only this one, and TextShadow copies the
  // string to the dark twin in the late frame. The offset grows with the font: at size 0.5 the
  // shadow sits 0.03 to the right and 0.04 down. It draws one order lower, so callers must leave
  // the order below the label free for it.
  WorldText& text = object.AddComponent<WorldText>("", fontSize);
  text.color = color;
  text.sortingOrder = order;
  SceneObject& shadow = object.CreateChild("Shadow");
  shadow.SetLocalPosition({fontSize * 0.06f, -fontSize * 0.08f, 0.0f});
  WorldText& dark = shadow.AddComponent<WorldText>("", fontSize);
  dark.color = kShadowInk;
  dark.sortingOrder = order - 1;
  shadow.AddComponent<TextShadow>();
  return text;
}

void BuildValueBurst(SceneObject& root) {
  AddShadowedText(root, 0.46f, kBurstGold, sorting::kBurst);
  root.AddComponent<Animator>(MakeValueBurstController());
}

void BuildReward(SceneObject& root, const Template& burst) {
  root.SetLocalScale({kPickupScale, kPickupScale, 1.0f});
  AddSprite(root, "candy_1", sorting::kPickup);
  root.AddComponent<PolygonCollider>().SetBox(0.42f, 0.42f);
  // Only the address is kept, so the burst template has to outlive each reward built from this
  // one.
  root.AddComponent<Reward>().RewardTextExplosionPrefab = &burst;
  // The special marker: hidden until the reward is made special.
  SceneObject& glow = root.CreateChild("Glow");
  AddSprite(glow, "glow", sorting::kGlow);
  glow.SetActive(false);
}

void BuildEnemy(SceneObject& root) {
  root.SetLocalScale({kEnemyScale, kEnemyScale, 1.0f});
  AddSprite(root, "enemy", sorting::kPickup);
  root.AddComponent<PolygonCollider>().SetBox(0.55f, 0.55f);
  root.AddComponent<Enemy>();
}

void BuildRewardTile(SceneObject& root, const Template& reward, const Template& enemy) {
  RewardTile& tile = root.AddComponent<RewardTile>();
  root.AddComponent<CullGroup>();
  tile.rewardPrefab = &reward;
  tile.enemyPrefab = &enemy;
  tile.rewardPrefabPicture = ArtLibrary::Get("candy_1");
  // candy_1 is both the prefab's own picture and the first of the choices, matching the sprite
  // BuildReward puts on.
  tile.Sprites = {ArtLibrary::Get("candy_1"), ArtLibrary::Get("candy_2"), ArtLibrary::Get("candy_3")};
  tile.SpecialSprite = ArtLibrary::Get("candy_special");
}

// Cloud banks down both edges of the screen; one piece is one bank's height.
void BuildBackgroundPiece(SceneObject& root, float screenRight) {
  root.AddComponent<CullGroup>();
  // The sign picks the side and mirrors the offset: with screenRight at 3 the banks stand at -2.68
  // and 2.68.
  for (const float side : {-1.0f, 1.0f}) {
    SceneObject& bank = root.CreateChild(side < 0.0f ? "Left" : "Right");
    bank.SetLocalPosition({side * (screenRight - 0.32f), 0.0f, 0.0f});
    AddSprite(bank, side < 0.0f ? "cloud_bank" : "cloud_bank_right", sorting::kBackground);
  }
}

void BuildHeightMark(SceneObject& root) {
  root.AddComponent<CullGroup>();
  AddShadowedText(root, 0.4f, {1.0f, 1.0f, 1.0f, 0.95f}, sorting::kHeightMark);
  SceneObject& line = root.CreateChild("Line");
  // Half the label's rectangle plus 2.55 puts the line's centre 3.05 to the right of the root.
  line.SetLocalPosition({kHeightMarkRectWidth / 2.0f + 2.55f, 0.0f, 0.0f});
  // Two orders below the label, because the label's shadow already takes the one between.
  AddSprite(line, "height_mark", sorting::kHeightMark - 2).color = {1.0f, 1.0f, 1.0f, 0.45f};
}

void BuildRewardPopText(SceneObject& root) { AddShadowedText(root, 0.5f, kBurstGold, sorting::kBurst + 2); }

void BuildRewardPop(SceneObject& root, const Template& text) {
  // Where the replay shows its pop-ups: just above the camera follow point, in front of everything.
  root.SetPosition({0.0f, 2.6f, -2.0f});
  AddSprite(root, "candy_1", sorting::kBurst + 1);
  // Added before the animator, whose controller is made from this very component.
  RewardPop& pop = root.AddComponent<RewardPop>();
  pop.TextPrefab = &text;
  root.AddComponent<Animator>(MakeRewardPopController(pop));
}

}  // namespace

const SkyTemplates& GetSkyTemplates() {
  static SkyTemplates templates;
  // The initialiser of a local static runs once, even with several threads calling, so the set is
  // filled before the first caller gets it. The lambdas name `templates` directly: calling
  // GetSkyTemplates from inside this initialiser would re-enter it, which the language leaves
  // undefined.
  static const bool made = [] {
    templates.valueBurst = {"RewardBurst", BuildValueBurst};
    templates.reward = {"Reward", [](SceneObject& root) { BuildReward(root, templates.valueBurst); }};
    templates.enemy = {"Enemy", BuildEnemy};
    templates.rewardTile = {"RewardTile",
                            [](SceneObject& root) { BuildRewardTile(root, templates.reward, templates.enemy); }};
    // The stage's size is asked for inside the lambda, so it is the size at the time the lambda
    // runs.
    templates.backgroundPiece = {
        "BgPiece", [](SceneObject& root) { BuildBackgroundPiece(root, Utils::StageWorldDimensions().x); }};
    templates.heightMark = {"HeightMarker", BuildHeightMark};
    templates.rewardPopText = {"RewardPopText", BuildRewardPopText};
    templates.rewardPop = {"RewardPop", [](SceneObject& root) { BuildRewardPop(root, templates.rewardPopText); }};
    return true;
  }();
  static_cast<void>(made);
  return templates;
}

}  // namespace jg
