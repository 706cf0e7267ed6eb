#pragma once
// Animator: a small state machine of clips on a scene object, advanced by the AnimationSystem in the
// engine's animation phase with scaled game time.
//
// - The default state is entered when the animator is created, so behaviours added in a scene builder
//   (or inside an Engine::ConstructionScope) hear its enter hook. Paths are looked up and rest
//   positions taken at creation too: build the object's children first.
// - Each frame: the first transition whose conditions hold is taken, then the clip advances, firing its
//   events in time order, then the clip's tracks are written. Only the current clip's tracks are written.
// - A state is entered at clip time 0; its events at time 0 fire in the next animation phase, or in the
//   current one when it is entered during it.
// - At a clip's end its events there fire first, then exit-time transitions become eligible, then a
//   looping clip wraps (its time-0 events fire again) and one that does not loop holds its last frame.
// - Disabling the animator (or deactivating its object) pauses it where it is.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_target.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/state_behaviour.h"
#include "platform/core/component.h"

namespace jg {

class AnimationSystem;

class Animator : public Component {
 public:
  explicit Animator(AnimatorController controller);
  ~Animator() override;

  // Hooks for a state, owned by the animator; called when that state is entered and left.
  void AddBehaviour(std::string_view stateName, std::unique_ptr<StateBehaviour> behaviour);

  // Declared parameters only; an unknown name is logged once and ignored (it reads as false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Leaves the current state and enters this one now, from clip time 0 (also when it is the current one).
  void Play(std::string_view stateName);
  // Plays the present state again from its start, its position offsets counting from where the
  // objects stand now: for an instance that is reused at another place instead of made anew.
  void Replay();

  const std::string& CurrentStateName() const;  // "" before there is one
  bool IsInState(std::string_view stateName) const;
  // Clip progress since the state was entered: 0 at its start, 1 per play-through (1.5 is half-way
  // through the second loop); a clip that does not loop stops at 1.
  float NormalizedTime() const;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AnimationSystem;

  struct Condition {
    std::size_t parameter;
    bool value;
  };
  struct Transition {
    std::size_t target;
    std::vector<Condition> conditions;
    bool hasExitTime;
  };
  // For each track of a state's clip, the index of the target it writes.
  struct TrackTargets {
    std::vector<std::size_t> activeFlags;
    std::vector<std::size_t> positionOffsets;
    std::vector<std::size_t> scales;
    std::vector<std::size_t> rotations;
    std::vector<std::size_t> tints;
    std::vector<std::size_t> alphas;
  };
  struct State {
    AnimatorState data;
    std::vector<Transition> transitions;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    TrackTargets targets;
  };
  struct Playhead {
    float time = 0.0f;           // within the current loop
    int loops = 0;               // completed loops
    std::size_t nextEvent = 0;   // the first event not yet fired in this loop
    bool playedThrough = false;  // the clip has reached its end since the state was entered
  };
  // How a stretch of playback ended.
  enum class Pass { Done, StateChanged, Stopped };

  // Building from the controller.
  void AddStates(std::vector<AnimatorState> states);
  void AddTransitions(const std::vector<AnimatorTransition>& transitions);
  std::optional<Transition> Resolve(const AnimatorTransition& transition) const;
  void ChooseStartState(const std::string& defaultState);
  void BindTargets();
  template <class Value>
  std::vector<std::size_t> BindTracks(const std::vector<AnimationTrack<Value>>& tracks);
  std::size_t TargetFor(const std::string& path);

  // Playing, called by the AnimationSystem.
  std::uint64_t CreationIndex() const { return creationIndex_; }
  void Advance(float deltaTime);
  Pass PlayFor(float clipSeconds);
  Pass FireEventsThrough(float clipTime);
  bool TakeTransition();
  std::optional<std::size_t> FindTransition() const;
  bool Holds(const Transition& transition) const;
  bool IsStillPlaying() const;
  void ApplyPose();
  bool WriteActiveFlags(const LifetimeToken& alive);
  template <class Value>
  void WriteTracks(const std::vector<AnimationTrack<Value>>& tracks, const std::vector<std::size_t>& targets,
                   void (AnimationTarget::*write)(Value));

  // State changes.
  void ChangeState(std::size_t target);
  void Enter(std::size_t target);
  bool RunBehaviours(std::size_t state, void (StateBehaviour::*hook)(Animator&), const LifetimeToken& alive);

  std::optional<std::size_t> StateIndex(std::string_view name) const;
  std::optional<std::size_t> ParameterIndex(std::string_view name) const;
  void WarnOnce(std::string_view what, std::string_view name) const;
  const AnimationClip& CurrentClip() const { return states_[*current_].data.clip; }

  std::vector<State> states_;
  std::vector<Transition> anyStateTransitions_;
  std::vector<BoolParameter> parameters_;
  std::vector<AnimationTarget> targets_;
  std::optional<std::size_t> startState_;
  std::optional<std::size_t> current_;
  Playhead playhead_;
  std::uint64_t entries_ = 0;  // grows with every state entry, so a pass can tell it was interrupted
  std::uint64_t creationIndex_;
  AnimationSystem* system_ = nullptr;
  std::optional<std::size_t> queuedState_;  // asked for by a behaviour while a change was running
  bool changingState_ = false;
  bool warnedNoSystem_ = false;
  mutable std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace jg
