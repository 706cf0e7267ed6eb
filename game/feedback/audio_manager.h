#pragma once
// AudioManager: plays the game's sounds by name. Each sound gets its own audio source on the first
// frame, so replaying a sound restarts it instead of layering it over itself.

#include <string>
#include <string_view>
#include <vector>

#include "game/feedback/sound.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/single_instance.h"

namespace jg {

class AudioManager : public Component, public SingleInstance<AudioManager> {
 public:
  std::vector<Sound> Sounds;  // set in the scene; names are unique, the first match wins

  void OnCreate() override { ClaimInstance(*this); }
  void OnFirstFrame() override;

  // Both return the sound's record, or nullptr (with a warning) for a name the scene does not list.
  Sound* Play(std::string_view name);
  Sound* Stop(std::string_view name);
  void PlaySequential(std::vector<std::string> names);

 private:
  Sound* Find(std::string_view name);
  Routine PlaySequentialCoroutine(std::vector<std::string> names);
};

}  // namespace jg
