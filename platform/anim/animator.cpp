/*
 * Runs a state machine whose states play clips, and writes the current clip's values to the
 * objects its tracks name. Construction turns names into indices, creation binds targets and
 * enters the start state, and Advance then takes a transition, fires the events the playhead
 * passes and applies the pose last. Events and state hooks are game code that may change the
 * state, disable the animator or destroy it, so the lifetime token is checked before anything else
 * is touched. entries_ grows with each entry, which is how a change is noticed, even into the same
 * state.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "platform/anim/animation_system.h"
#include "platform/core/application_context.h"
#include "platform/core/engine.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"

namespace jg {
namespace {

// A handler that keeps playing other states (A plays B, B plays A at time 0) would never let a frame
// end; past this many entries in one frame the animator waits for the next.
constexpr std::uint64_t kMaxEntriesPerFrame = 32;

// Game code run from the animator can tear its whole scene down; the token of the lifetime it had
// says so without touching the animator, which must then not be used at all, not even to ask.
bool IsGone(const LifetimeToken& alive) { return !alive->alive; }

// The system advances animators in the order they were made, as the engine runs its frame hooks.
struct AnimatorsMade {
  std::uint64_t count = 0;
};

// The first animator gets 0. The numbers are only compared, so gaps left by destroyed animators do
// no harm.
std::uint64_t NextCreationIndex() { return ApplicationContext::State<AnimatorsMade>().count++; }

}  // namespace

// ------------------------------------------------------------------------------------------- building

Animator::Animator(AnimatorController controller)
    : parameters_(std::move(controller.bools)), creationIndex_(NextCreationIndex()) {
  // States come first, because transitions and the start state are resolved to indices into
  // states_.
  AddStates(std::move(controller.states));
  AddTransitions(controller.transitions);
  ChooseStartState(controller.defaultState);
}

Animator::~Animator() {
  // The system holds a raw pointer, so an animator destroyed while still registered must take
  // itself out. After OnDisabled system_ is null and this does nothing.
  if (system_ != nullptr) {
    system_->Unregister(*this);
  }
}

void Animator::AddStates(std::vector<AnimatorState> states) {
  states_.reserve(states.size());
  for (AnimatorState& state : states) {
    state.clip.SortByTime();
    if (state.speed < 0.0f) {
      Log::Warning("Animator: state '" + state.name + "' has a negative speed; it plays at 0");
      state.speed = 0.0f;
    }
    states_.push_back({std::move(state), {}, {}, {}});
  }
}

void Animator::AddTransitions(const std::vector<AnimatorTransition>& transitions) {
  for (const AnimatorTransition& transition : transitions) {
    // Resolve has already logged the reason when it returns nothing. The given order is kept in
    // each list, and FindTransition takes the first match, so order is priority.
    std::optional<Transition> resolved = Resolve(transition);
    if (!resolved) {
      continue;
    }
    if (!transition.from) {
      anyStateTransitions_.push_back(std::move(*resolved));
    } else if (const auto from = StateIndex(*transition.from)) {
      states_[*from].transitions.push_back(std::move(*resolved));
    } else {
      Log::Error("Animator: transition from unknown state '" + *transition.from + "' is dropped");
    }
  }
}

std::optional<Animator::Transition> Animator::Resolve(const AnimatorTransition& transition) const {
  const auto target = StateIndex(transition.to);
  if (!target) {
    Log::Error("Animator: transition to unknown state '" + transition.to + "' is dropped");
    return std::nullopt;
  }
  Transition resolved{*target, {}, transition.hasExitTime};
  for (const TransitionCondition& condition : transition.conditions) {
    const auto parameter = ParameterIndex(condition.parameter);
    if (!parameter) {
      Log::Error("Animator: transition to '" + transition.to + "' tests undeclared parameter '" + condition.parameter +
                 "' and is dropped");
      // One unknown parameter drops the whole transition; leaving out just that condition would
      // let it fire when it should not.
      return std::nullopt;
    }
    resolved.conditions.push_back({*parameter, condition.value});
  }
  return resolved;
}

void Animator::ChooseStartState(const std::string& defaultState) {
  if (states_.empty()) {
    return;
  }
  // An empty name means the first state. An unknown name gives no index and falls back to the
  // first state below.
  startState_ = defaultState.empty() ? std::optional<std::size_t>(0) : StateIndex(defaultState);
  if (!startState_) {
    Log::Error("Animator: unknown default state '" + defaultState + "'; starting in '" + states_.front().data.name +
               "'");
    startState_ = 0;
  }
}

void Animator::AddBehaviour(std::string_view stateName, std::unique_ptr<StateBehaviour> behaviour) {
  if (const auto state = StateIndex(stateName)) {
    states_[*state].behaviours.push_back(std::move(behaviour));
  } else {
    WarnOnce("state", stateName);
  }
}

// ------------------------------------------------------------------------------------------ lifecycle

void Animator::OnCreate() {
  // Binding comes before the first state change, because hooks run by that change are game code
  // that may already use the targets, as Replay does.
  BindTargets();
  if (startState_) {
    ChangeState(*startState_);
  }
}

void Animator::OnEnabled() {
  AnimationSystem* system = GetEngine().GetSystem<AnimationSystem>();
  if (system == nullptr) {
    if (!warnedNoSystem_) {
      warnedNoSystem_ = true;
      Log::Warning("Animator on '" + Object().Name() + "' does not play: the engine has no AnimationSystem");
    }
    return;
  }
  // Remembered so that OnDisabled and the destructor leave the same system; a null system_ means
  // the animator is not registered.
  system_ = system;
  system_->Register(*this);
}

void Animator::OnDisabled() {
  if (system_ != nullptr) {
    system_->Unregister(*this);
    system_ = nullptr;
  }
}

void Animator::BindTargets() {
  for (State& state : states_) {
    const AnimationClip& clip = state.data.clip;
    // Each list holds one target index per track, in track order, so track i writes to the target
    // named at place i.
    state.targets = {BindTracks(clip.activeFlags), BindTracks(clip.positionOffsets), BindTracks(clip.scales),
                     BindTracks(clip.rotations),   BindTracks(clip.tints),           BindTracks(clip.alphas)};
  }
}

template <class Value>
std::vector<std::size_t> Animator::BindTracks(const std::vector<AnimationTrack<Value>>& tracks) {
  std::vector<std::size_t> bound;
  bound.reserve(tracks.size());
  for (const AnimationTrack<Value>& track : tracks) {
    // An index stays right while targets_ grows during binding, where a pointer to an element
    // might not.
    bound.push_back(TargetFor(track.path));
  }
  return bound;
}

// One target per path, shared by every clip, so all clips offset from the same rest position.
std::size_t Animator::TargetFor(const std::string& path) {
  const auto known = std::find_if(targets_.begin(), targets_.end(),
                                  [&path](const AnimationTarget& target) { return target.Path() == path; });
  if (known != targets_.end()) {
    return static_cast<std::size_t>(known - targets_.begin());
  }
  SceneObject* object = AnimationTarget::FindByPath(Object(), path);
  if (object == nullptr) {
    Log::Warning("Animator on '" + Object().Name() + "': nothing at path '" + path + "'; its tracks are ignored");
  }
  // A path that leads nowhere still gets a target. That keeps the index lists in step with the
  // tracks, and later tracks on the same path find it without a second warning.
  targets_.emplace_back(path, object);
  return targets_.size() - 1;
}

// --------------------------------------------------------------------------------------------- playing

void Animator::Advance(float deltaTime) {
  if (!current_) {
    return;
  }
  // A copy: if game code called from here tears the scene down, this still says so afterwards.
  const LifetimeToken alive = LifeToken();
  // Taken before the first transition, so that entry counts towards the frame's limit too.
  const std::uint64_t entriesAtStart = entries_;
  TakeTransition();
  if (IsGone(alive) || !IsStillPlaying()) {
    return;
  }
  // Read after the transition, so a state entered just now plays this frame at its own speed.
  float clipSeconds = deltaTime * states_[*current_].data.speed;
  while (true) {
    const Pass pass = PlayFor(clipSeconds);
    if (IsGone(alive) || pass == Pass::Stopped || !IsStillPlaying()) {
      return;
    }
    if (pass == Pass::Done) {
      break;
    }
    // Entered mid-pass: the new clip starts now, so only its time-0 events are due this frame.
    if (entries_ - entriesAtStart >= kMaxEntriesPerFrame) {
      Log::Warning("Animator on '" + Object().Name() + "' keeps changing state; waiting for the next frame");
      // Leaves the loop but still applies the pose of the state entered last; its time-0 events
      // wait for the next Advance.
      break;
    }
    clipSeconds = 0.0f;
  }
  ApplyPose();
}

Animator::Pass Animator::PlayFor(float clipSeconds) {
  while (true) {
    // With a looping 0.5 s clip at 0.4 and 0.3 s to play, reached is 0.7. Events up to 0.5 fire,
    // the playhead wraps to 0 with 0.2 s left, and the second round fires events up to 0.2 and
    // stops there.
    const AnimationClip& clip = CurrentClip();
    const float end = std::max(clip.duration, 0.0f);
    const float reached = playhead_.time + clipSeconds;
    if (reached < end) {
      const Pass pass = FireEventsThrough(reached);
      // After the other results the playhead belongs to a new state, or the animator may be gone,
      // so it must not be written.
      if (pass == Pass::Done) {
        playhead_.time = reached;
      }
      return pass;
    }
    if (const Pass pass = FireEventsThrough(end); pass != Pass::Done) {
      return pass;
    }
    playhead_.time = end;
    // Stays set through later loops until a state is entered, so an exit-time transition waits for
    // one full play and may then be taken at the next check.
    playhead_.playedThrough = true;
    clipSeconds = reached - end;
    // True means hooks have run and the animator may no longer exist, so this returns without
    // touching it and leaves the checks to Advance. Time left over from the old clip is not
    // carried into the new one.
    if (TakeTransition()) {
      return Pass::StateChanged;
    }
    if (!clip.loop) {
      return Pass::Done;  // holds the last frame
    }
    ++playhead_.loops;
    playhead_.time = 0.0f;
    playhead_.nextEvent = 0;
    // Without this exit the loop would not end: with a length of 0 the remaining time never
    // shrinks.
    if (end == 0.0f) {
      return Pass::Done;  // a clip of no length loops once per frame
    }
  }
}

Animator::Pass Animator::FireEventsThrough(float clipTime) {
  const LifetimeToken alive = LifeToken();
  const std::uint64_t entriesBefore = entries_;
  const std::vector<AnimationEvent>& events = CurrentClip().events;
  while (playhead_.nextEvent < events.size() && events[playhead_.nextEvent].time <= clipTime) {
    // The index moves on before the handler runs, so an event that disables the animator is not
    // fired again when play resumes.
    const AnimationEvent& event = events[playhead_.nextEvent++];
    // The handler sees the playhead at its event's time and not at the frame's end. The maximum
    // keeps an event with a negative time from moving the playhead back.
    playhead_.time = std::max(playhead_.time, event.time);
    // A copy: the handler may take down what owns the original.
    const std::function<void()> call = event.call;
    if (call) {
      GuardGameCode(call);
    }
    if (IsGone(alive) || !IsStillPlaying()) {
      return Pass::Stopped;
    }
    // Counting entries also catches a handler that replays the current state, which comparing
    // state indices would miss.
    if (entries_ != entriesBefore) {
      return Pass::StateChanged;
    }
  }
  return Pass::Done;
}

bool Animator::TakeTransition() {
  const std::optional<std::size_t> target = FindTransition();
  if (!target) {
    return false;
  }
  ChangeState(*target);
  return true;
}

std::optional<std::size_t> Animator::FindTransition() const {
  // Transitions from any state are tried before the current state's own.
  for (const Transition& transition : anyStateTransitions_) {
    // Without the target check, a transition whose conditions stay true would restart its state on
    // every frame. A state's own transition to itself is allowed and does restart it.
    if (transition.target != current_ && Holds(transition)) {
      return transition.target;
    }
  }
  for (const Transition& transition : states_[*current_].transitions) {
    if (Holds(transition)) {
      return transition.target;
    }
  }
  return std::nullopt;
}

bool Animator::Holds(const Transition& transition) const {
  if (transition.hasExitTime && !playhead_.playedThrough) {
    return false;
  }
  // With no conditions this is true, so a transition with neither conditions nor exit time is
  // taken at the next check. Parameters are only read here; a true value stays true until SetBool
  // changes it.
  return std::all_of(transition.conditions.begin(), transition.conditions.end(), [this](const Condition& condition) {
    return parameters_[condition.parameter].value == condition.value;
  });
}

// Events, state hooks and the hooks of children switched by a track can all end this animator's play.
// A destroy waits for the end of the frame, as everywhere else, so until then the animator plays on.
bool Animator::IsStillPlaying() const { return IsActiveAndEnabled() && current_.has_value(); }

void Animator::ApplyPose() {
  const LifetimeToken alive = LifeToken();
  if (!WriteActiveFlags(alive)) {
    return;
  }
  // Looked up after the flags are written, because a hook of a switched child may have moved the
  // animator to another state.
  const State& state = states_[*current_];
  const AnimationClip& clip = state.data.clip;
  WriteTracks(clip.positionOffsets, state.targets.positionOffsets, &AnimationTarget::SetPositionOffset);
  WriteTracks(clip.scales, state.targets.scales, &AnimationTarget::SetScale);
  WriteTracks(clip.rotations, state.targets.rotations, &AnimationTarget::SetRotation);
  WriteTracks(clip.tints, state.targets.tints, &AnimationTarget::SetTint);
  WriteTracks(clip.alphas, state.targets.alphas, &AnimationTarget::SetAlpha);
}

// Switching a child runs its components' hooks, and those may end this animator's play.
bool Animator::WriteActiveFlags(const LifetimeToken& alive) {
  const std::vector<AnimationTrack<bool>>& tracks = CurrentClip().activeFlags;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (!tracks[i].keys.empty()) {
      targets_[states_[*current_].targets.activeFlags[i]].SetActive(tracks[i].Evaluate(playhead_.time));
      if (IsGone(alive) || !IsStillPlaying()) {
        return false;
      }
    }
  }
  return true;
}

template <class Value>
void Animator::WriteTracks(const std::vector<AnimationTrack<Value>>& tracks, const std::vector<std::size_t>& targets,
                           void (AnimationTarget::*write)(Value)) {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // A track without keys evaluates to a default value, which would overwrite the object's own,
    // so it is skipped.
    if (!tracks[i].keys.empty()) {
      (targets_[targets[i]].*write)(tracks[i].Evaluate(playhead_.time));
    }
  }
}

// ------------------------------------------------------------------------------------- state changes

void Animator::ChangeState(std::size_t target) {
  if (changingState_) {
    queuedState_ = target;  // asked for from a hook; the latest request wins once this change is done
    return;
  }
  changingState_ = true;
  const LifetimeToken alive = LifeToken();
  std::optional<std::size_t> next = target;
  // In a change from A to B, an exit hook of A that asks for C makes C the state entered in place
  // of B. An enter hook of B that asks for C lets B be entered first, then exits it and enters C.
  // The cap ends a chain of hooks that keep asking, and the animator stays in the last state
  // entered.
  for (std::uint64_t chained = 0; next && chained < kMaxEntriesPerFrame; ++chained) {
    queuedState_.reset();
    if (current_ && !RunBehaviours(*current_, &StateBehaviour::OnStateExit, alive)) {
      // Returns with changingState_ still set, since the animator that owned the flag is gone.
      return;
    }
    Enter(queuedState_.value_or(*next));
    // The exit hook's request has just been served; left in place it would be taken for one made
    // by the enter hook.
    queuedState_.reset();
    if (!RunBehaviours(*current_, &StateBehaviour::OnStateEnter, alive)) {
      return;
    }
    next = queuedState_;
  }
  changingState_ = false;
}

void Animator::Enter(std::size_t target) {
  current_ = target;
  // The fresh playhead starts at time 0 with no loops counted and the first event next.
  playhead_ = {};
  ++entries_;
}

// False when the animator itself went away during a hook.
bool Animator::RunBehaviours(std::size_t state, void (StateBehaviour::*hook)(Animator&), const LifetimeToken& alive) {
  // By index: a hook may add behaviours.
  for (std::size_t i = 0; i < states_[state].behaviours.size(); ++i) {
    // Refers to the behaviour itself and not to its slot, so it stays good if the hook adds
    // behaviours and the list grows.
    StateBehaviour& behaviour = *states_[state].behaviours[i];
    GuardGameCode([&] { (behaviour.*hook)(*this); });
    if (IsGone(alive)) {
      return false;
    }
  }
  return true;
}

void Animator::Play(std::string_view stateName) {
  const auto state = StateIndex(stateName);
  if (!state) {
    WarnOnce("state", stateName);
    return;
  }
  if (!IsCreated()) {
    startState_ = *state;  // wired before creation: start there instead of the default state
    return;
  }
  // Playing the current state is not ignored: its exit and enter hooks run and its clip starts
  // again from 0.
  ChangeState(*state);
}

void Animator::Replay() {
  // Offsets count from where the objects stand at this call, so they must be in their rest places
  // before it. This comes before the restart, whose hooks may run game code.
  for (AnimationTarget& target : targets_) {
    target.TakeRestPosition();
  }
  if (current_) {
    ChangeState(*current_);
  }
}

// ---------------------------------------------------------------------------------------- parameters

void Animator::SetBool(std::string_view name, bool value) {
  if (const auto parameter = ParameterIndex(name)) {
    // Nothing changes state here; the new value counts at the next transition check, at the start
    // of Advance or at a clip's end.
    parameters_[*parameter].value = value;
  } else {
    WarnOnce("parameter", name);
  }
}

bool Animator::GetBool(std::string_view name) const {
  if (const auto parameter = ParameterIndex(name)) {
    return parameters_[*parameter].value;
  }
  WarnOnce("parameter", name);
  // An undeclared parameter reads as false.
  return false;
}

// ------------------------------------------------------------------------------------------- queries

const std::string& Animator::CurrentStateName() const {
  // Gives the returned reference something lasting to point to when there is no current state.
  static const std::string kNone;
  return current_ ? states_[*current_].data.name : kNone;
}

bool Animator::IsInState(std::string_view stateName) const {
  return current_ && states_[*current_].data.name == stateName;
}

float Animator::NormalizedTime() const {
  if (!current_) {
    return 0.0f;
  }
  const float duration = CurrentClip().duration;
  if (duration <= 0.0f) {
    // There is no length to divide by, so this gives 0 until the clip has played once; one that
    // does not loop then gives 1.
    return playhead_.playedThrough ? static_cast<float>(playhead_.loops) + 1.0f : 0.0f;
  }
  // Whole part is the loops completed, fraction the place in the clip: 2 loops and 0.25 s into a
  // 0.5 s clip give 2.5. A clip that does not loop stops at 1.
  return static_cast<float>(playhead_.loops) + playhead_.time / duration;
}

std::optional<std::size_t> Animator::StateIndex(std::string_view name) const {
  // If two states share a name, the first one is found and the other cannot be reached by name.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].data.name == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> Animator::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

void Animator::WarnOnce(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + ":" + std::string(name);
  // The key joins kind and name, so a wrong name used every frame logs once per animator, while a
  // state and a parameter of the same name each get their own warning.
  if (warnedNames_.insert(std::move(key)).second) {
    Log::Warning("Animator on '" + Object().Name() + "': unknown " + std::string(what) + " '" + std::string(name) +
                 "' is ignored");
  }
}

}  // namespace jg
