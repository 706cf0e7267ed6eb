#pragma once
// UpdateableStat: a UI label that watches one number of the player's property set every frame and
// rewrites its text only when the number has changed.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class CanonPlayerProps;
class PlayerBase;
class UpgradeableSpecBase;
class PlayerPropsBase;
class UIText;

class UpdateableStat : public Component {
 public:
  // Relative comparison: |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
  static bool ApproximatelyEqual(float a, float b);

  void OnFirstFrame() override;
  void OnFrame() override { Refresh(); }

  Ref<PlayerBase> Player;

 protected:
  // Stops the set-up with a missing-component error when the player or its PlayerBase is absent.
  virtual void InitComps();
  // One frame's check of the watched number.
  virtual void Refresh() = 0;
  void SetText(const std::string& text);
  // Rewrites the text as the short format of `value` plus `unit` when it differs from `lastShown`.
  void ShowIfChanged(float value, float& lastShown, std::string_view unit);
  // The same for a stat shown as a whole number: compared as it is, shown and kept truncated.
  void ShowIfChanged(float value, int& lastShown, std::string_view unit);
  // The spec of this name in the property set, seen as the game's player set; nullptr if absent.
  UpgradeableSpecBase* LookUpSpec(std::string_view specName);

  PlayerPropsBase* _props = nullptr;        // owned by the player controller
  CanonPlayerProps* _canonProps = nullptr;  // the same set, when it is the game's player set
  Ref<UIText> textRef;
};

}  // namespace jg
