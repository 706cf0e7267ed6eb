#pragma once
// AutoplayInputSource: a player made of code. Each frame it looks at the game scene and answers with
// the input a player would give: it taps to start a round, steers the glide toward the nearest reward
// and around enemies, buys the cheapest upgrade it can afford between rounds, and takes or declines
// videos, revives and the offline gift by AutoplayRules. Everything goes through the ordinary input
// path (presses and releases on buttons and on the sky), so the game cannot tell it from a person.
//
// One log line per decision, each starting "Autoplay: ". With a round limit it quits through the
// engine's normal quit once that many rounds have finished (back at the shop, listening for a tap).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay_rules.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/input/input_source.h"

namespace jg {

class Button;
class CanonPlayer;
class Engine;
class SceneObject;

class AutoplayInputSource : public InputSource {
 public:
  // Seconds the bot waits on a screen before it acts, and between two tries of the same screen.
  static constexpr double kReadSeconds = 0.8;
  static constexpr double kRetrySeconds = 3.0;
  // How long the bot gives an offer's video to load before it decides without it, as a player who
  // sees the button light up a moment after the panel opens would.
  static constexpr double kVideoWaitSeconds = 6.0;
  static constexpr double kShopActionSeconds = 0.35;
  static constexpr double kEarlyCloseSeconds = 1.0;
  static constexpr double kAdEndMarginSeconds = 0.3;
  // A round that takes longer than this is reported: something stopped answering.
  static constexpr double kStallSeconds = 180.0;
  static constexpr int kScanFrames = 8;
  static constexpr std::size_t kAimTextRoom = 64;  // an aim and two numbers, with room to spare

  AutoplayInputSource(Engine& engine, std::uint64_t seed, std::optional<std::int64_t> rounds);

  void Fill(InputState& state, std::int64_t frame) override;

  std::int64_t FinishedRounds() const { return finishedRounds_; }

 private:
  // A screen that waits for the player's choice: when it opened, when the bot last acted on it.
  struct Offer {
    bool open = false;
    double openedAt = 0.0;
    double actedAt = -1.0;
    bool decided = false;
    bool takeVideo = false;
    bool videoTried = false;
  };

  struct AdWatch {
    bool open = false;
    double closeAt = 0.0;
  };

  // The screens and buttons the bot looks at, found once per game scene (inactive ones included):
  // walking the scene for them every frame would cost more than the game itself.
  struct SceneRefs {
    Ref<CanonPlayer> player;
    std::map<std::string, Ref<SceneObject>, std::less<>> objects;
    std::map<std::string, Ref<Button>, std::less<>> buttons;
  };

  double Now() const;
  void RefreshSceneRefs(CanonPlayer& player);
  // The object or button when it is active in the hierarchy, else nullptr.
  SceneObject* ActiveObject(std::string_view name) const;
  Button* ActiveButton(std::string_view name) const;
  static bool Usable(const Button* button);

  void Press(InputState& state, Vector2 at);
  void Click(InputState& state, const Button& button, const std::string& decision);
  void ReleaseSteering(InputState& state);

  bool HandleAd(InputState& state);
  bool HandleOffer(InputState& state, std::string_view panel, Offer& offer, std::string_view video,
                   std::string_view decline, AutoplayChoice choice);
  bool HandleTutorial(InputState& state);
  bool HandleGlide(InputState& state, CanonPlayer& player);
  bool HandleShop(InputState& state, CanonPlayer& player);
  bool BuyCheapestUpgrade(InputState& state, CanonPlayer& player);
  bool TakeFreeUpgrade(InputState& state);
  void CountFinishedRound(const CanonPlayer& player);
  void WatchForStall();

  Engine& engine_;
  SceneRefs scene_;
  std::vector<Vector2> rewards_;
  std::vector<Vector2> enemies_;
  int scanCountdown_ = 0;
  AutoplayRules rules_;
  std::optional<std::int64_t> roundLimit_;
  std::optional<Vector2> pendingRelease_;
  bool steering_ = false;
  bool listening_ = false;
  bool quitting_ = false;
  bool stallReported_ = false;
  std::int64_t startedRounds_ = 0;
  std::int64_t finishedRounds_ = 0;
  double lastProgressAt_ = 0.0;
  double shopOpenedAt_ = 0.0;
  double lastShopActionAt_ = 0.0;
  bool freeUpgradeDecided_ = false;
  Offer payout_;
  Offer revive_;
  Offer offline_;
  AdWatch ad_;
  // What the jelly aims at, as text: the aim of the last frame and the one worked out in this one,
  // kept apart so that a glide frame reuses both instead of making new text.
  std::string lastSteeringAim_;
  std::string steeringAim_;
};

}  // namespace jg
