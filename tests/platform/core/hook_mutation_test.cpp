// Every hook kind doing every kind of change to the scene it is running in. Whatever the change, the
// hooks that follow keep their rules: one OnEnabled per activation and an OnDisabled for each, no
// hook but OnDisabled and OnDestroyed once an object is marked, nothing at all after OnDestroyed, no
// routine or delayed call once a component is inert, every routine frame freed before its component,
// and (in the sanitizer build) no touch of freed memory.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/setup_error.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

enum class Hook { Create, Enabled, FirstFrame, Frame, LateFrame, PhysicsStep, Disabled, Destroyed, Routine, Delayed };

const char* NameOf(Hook hook) {
  switch (hook) {
    case Hook::Create: return "create";
    case Hook::Enabled: return "enabled";
    case Hook::FirstFrame: return "first";
    case Hook::Frame: return "frame";
    case Hook::LateFrame: return "late";
    case Hook::PhysicsStep: return "physics";
    case Hook::Disabled: return "disabled";
    case Hook::Destroyed: return "destroyed";
    case Hook::Routine: return "routine";
    case Hook::Delayed: return "delayed";
  }
  // Reached only by a value outside the enumerators, as every one of them returns above.
  return "?";
}

struct Event {
  std::string label;
  Hook hook;
};

class Probe;

// What the probe on "self" reaches: everything by Ref, since the change may take any of it away.
struct Cast {
  Engine& engine;
  Ref<SceneObject> parent;
  Ref<SceneObject> elder;  // before self among the parent's children
  Ref<SceneObject> self;
  Ref<SceneObject> sibling;  // after self
  Ref<SceneObject> cousin;   // a root of its own
};

// What all probes of one test share: they write the journal and the violations, and read from it
// when the change is due and what it is.
struct Table {
  std::vector<Event> journal;
  std::vector<std::string> violations;
  Hook actAt = Hook::Frame;
  std::function<void(Cast&)> act;
  // One flag for the whole test, so the change is made once however often the hook comes round.
  bool acted = false;
  // Null until the scene builder has made all five objects; probes hold the change back until
  // then.
  Cast* cast = nullptr;
  std::set<const Probe*> freed;  // compared only, never read through
};

class Probe : public Component {
 public:
  // A new probe can be given the address of one that was freed. Without the erase it would be
  // taken for the dead one, and its routine frames would be reported as outliving it.
  Probe(Table& table, std::string label) : table_(table), label_(std::move(label)) { table_.freed.erase(this); }
  // This runs before the Component base is destroyed, so a routine frame freed as late as that
  // base destructor already counts as a violation.
  ~Probe() override { table_.freed.insert(this); }

  void OnCreate() override {
    Note(Hook::Create);
    if (label_ == "self") {
      StartRoutine(Ticking());
      // With frames of 0.02 s, the delay of 0.05 s is over within three frames (0.06 s), before
      // PlayTheScene first deactivates the parent.
      Invoke(&Probe::Delayed, 0.05f);
    }
  }
  void OnEnabled() override { Note(Hook::Enabled); }
  void OnFirstFrame() override {
    Note(Hook::FirstFrame);
    // By now every probe of the scene is created.
    Probe* sibling = table_.cast != nullptr ? ProbeOf(table_.cast->sibling) : nullptr;
    // The note above may just have made the change. The sibling is therefore looked up after it,
    // and self is checked again, as it may be inactive or disabled by now.
    if (label_ == "self" && sibling != nullptr && IsActiveAndEnabled()) {
      StartRoutine(Awaiting(*sibling));
    }
  }
  void OnFrame() override { Note(Hook::Frame); }
  void OnLateFrame() override { Note(Hook::LateFrame); }
  void OnPhysicsStep() override { Note(Hook::PhysicsStep); }
  void OnDisabled() override { Note(Hook::Disabled); }
  void OnDestroyed() override { Note(Hook::Destroyed); }

  // A local of a routine that touches its component when the routine's frame goes, as scope guards do.
  class FrameLocal {
   public:
    // Keeps its own reference to the table, because the destructor must reach it even when the
    // probe is gone.
    explicit FrameLocal(Probe& probe) : probe_(probe), table_(probe.table_) {}
    ~FrameLocal() {
      // Compares the address only. Reading anything through probe_ before this check could touch
      // freed memory.
      if (table_.freed.contains(&probe_)) {
        table_.violations.push_back("a routine frame outlived its component");
      } else {
        // A real write into the component, so that the sanitizer build would notice if its memory
        // were gone without the set knowing.
        probe_.localsFreed_ += 1;
      }
    }
    // A copy would run the destructor a second time for one routine frame.
    FrameLocal(const FrameLocal&) = delete;
    FrameLocal& operator=(const FrameLocal&) = delete;

   private:
    Probe& probe_;
    Table& table_;
  };

  Routine Ticking() {
    // Lives in the routine's frame. The loop below has no exit, so this local goes only when the
    // frame itself is destroyed from outside.
    const FrameLocal local(*this);
    while (true) {
      co_await NextFrame{};
      Note(Hook::Routine);
    }
  }
  // Needs one more frame to note anything. Started from a late hook or during teardown, it tests
  // whether a component that has since become inert still gets resumed.
  Routine Once() {
    co_await NextFrame{};
    Note(Hook::Routine);
  }
  // Runs another component's routine as part of this one: it must end when that component goes.
  static Routine Awaiting(Probe& other) { co_await other.Ticking(); }
  void Delayed() { Note(Hook::Delayed); }

 private:
  // Null when the object is gone as well as when it has no probe, so callers have one check for
  // both.
  static Probe* ProbeOf(const Ref<SceneObject>& object) { return object ? object->GetComponent<Probe>() : nullptr; }

  // Every hook, routine step and delayed call passes through here. It is written down first, then
  // held against the rules that need the component's live state, and only then may the change run.
  // The order matters: the change can throw, or set off further hooks that must follow this one in
  // the journal.
  void Note(Hook hook) {
    table_.journal.push_back({label_, hook});
    const bool teardownHook = hook == Hook::Disabled || hook == Hook::Destroyed;
    // Routines and delayed calls are exempt from the check on marked objects. For them the limit
    // is inertness, checked separately below.
    const bool runsOnWayOut = teardownHook || hook == Hook::Routine || hook == Hook::Delayed;
    if (IsDestroying() && !runsOnWayOut) {
      table_.violations.push_back(label_ + " got " + NameOf(hook) + " after being marked for destruction");
    }
    if (IsInert() && (hook == Hook::Routine || hook == Hook::Delayed)) {
      table_.violations.push_back(label_ + " got " + NameOf(hook) + " while inert");
    }
    // Only self makes the change, at the chosen hook, and only once the cast is known.
    if (label_ == "self" && hook == table_.actAt && !table_.acted && table_.cast != nullptr) {
      // Set before the call, because the change can bring the same hook again. With ToggleSelf at
      // Enabled, reactivating sends OnEnabled from inside this call; the flag stops it from
      // toggling without end. It also stays set when the change throws.
      table_.acted = true;
      table_.act(*table_.cast);
    }
  }

  Table& table_;
  std::string label_;
  int localsFreed_ = 0;
};

Probe* ProbeOn(const Ref<SceneObject>& object) { return object ? object->GetComponent<Probe>() : nullptr; }

struct Mutation {
  const char* name;
  std::function<void(Cast&)> act;
};

Table* currentTable = nullptr;  // for mutations that make new probes

// The label must be new within the test, as CheckRules tells components apart by label alone. The
// fixed names used below suffice because a change is made once per test.
void AddProbe(SceneObject& object, const std::string& label) { object.AddComponent<Probe>(*currentTable, label); }

// Tests refer to a change by its index here. The list is built on first use, so it is ready when
// the suite is instantiated during static initialisation, whatever the order.
const std::vector<Mutation>& Mutations() {
  static const std::vector<Mutation> mutations = {
      {"DestroySelf", [](Cast& c) { c.engine.Destroy(*c.self); }},
      {"DestroySibling",
       [](Cast& c) {
         // The checks on sibling, elder, parent and cousin are needed because late hooks can find
         // them already destroyed. Self is used directly, since its own probe is running the
         // change.
         if (c.sibling) c.engine.Destroy(*c.sibling);
       }},
      {"DestroyElder",
       [](Cast& c) {
         if (c.elder) c.engine.Destroy(*c.elder);
       }},
      {"DestroyParent",
       [](Cast& c) {
         if (c.parent) c.engine.Destroy(*c.parent);
       }},
      {"DestroyElderComponent",
       [](Cast& c) {
         if (Probe* p = ProbeOn(c.elder)) c.engine.Destroy(*p);
       }},
      {"ReparentSelfToRoot", [](Cast& c) { c.self->SetParent(nullptr); }},
      {"ReparentSelfUnderCousin",
       [](Cast& c) {
         if (c.cousin) c.self->SetParent(c.cousin.Get());
       }},
      {"ReparentSiblingUnderSelf",
       [](Cast& c) {
         if (c.sibling) c.sibling->SetParent(c.self.Get());
       }},
      {"ReparentParentUnderSelf",
       [](Cast& c) {
         // Would make the parent its own descendant. The engine refuses and logs an error, which
         // the test expects.
         if (c.parent) c.parent->SetParent(c.self.Get());
       }},
      {"CreateChild", [](Cast& c) { AddProbe(c.self->CreateChild("new child"), "new child"); }},
      {"CreateSibling",
       [](Cast& c) {
         if (c.parent) AddProbe(c.parent->CreateChild("new sibling"), "new sibling");
       }},
      {"CreateRoot", [](Cast& c) { AddProbe(c.engine.CreateObject("new root"), "new root"); }},
      {"AddComponentToSelf", [](Cast& c) { AddProbe(*c.self, "added"); }},
      {"DeactivateSelf", [](Cast& c) { c.self->SetActive(false); }},
      {"ToggleSelf",
       [](Cast& c) {
         // Both calls are made from within one of self's hooks, so its OnDisabled and OnEnabled
         // can run nested in that hook.
         c.self->SetActive(false);
         c.self->SetActive(true);
       }},
      {"DeactivateParent",
       [](Cast& c) {
         if (c.parent) c.parent->SetActive(false);
       }},
      {"ToggleSibling",
       [](Cast& c) {
         if (c.sibling) {
           c.sibling->SetActive(false);
           c.sibling->SetActive(true);
         }
       }},
      {"DisableSelfComponent", [](Cast& c) { c.self->GetComponent<Probe>()->SetEnabled(false); }},
      {"StartRoutineOnSelf",
       [](Cast& c) {
         // p may be on its way out when this runs. If so, the routine must not note itself once
         // the component is inert.
         if (Probe* p = ProbeOn(c.self)) p->StartRoutine(p->Once());
       }},
      {"StartRoutineOnElder",
       [](Cast& c) {
         if (Probe* p = ProbeOn(c.elder)) p->StartRoutine(p->Once());
       }},
      {"Throw", [](Cast&) { throw std::runtime_error("thrown by a hook"); }},
      {"LoadScene", [](Cast& c) { c.engine.LoadScene("Other"); }},
      {"FailSetUp", [](Cast&) { throw MissingFieldError("a field the probe needs"); }},
      {"InfiniteTimeScale", [](Cast&) { Time::SetTimeScale(std::numeric_limits<float>::infinity()); }},
      {"NaNTimeScale", [](Cast&) { Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN()); }},
  };
  return mutations;
}

// Kept by hand: a new enumerator of Hook is tested only when it is added here too.
constexpr Hook kHooks[] = {Hook::Create,      Hook::Enabled,  Hook::FirstFrame, Hook::Frame,   Hook::LateFrame,
                           Hook::PhysicsStep, Hook::Disabled, Hook::Destroyed,  Hook::Routine, Hook::Delayed};

// Replays the journal per component and reports every broken rule.
std::vector<std::string> CheckRules(const std::vector<Event>& journal) {
  // What one component has been through so far. A label seen for the first time starts with all
  // four flags false.
  struct State {
    bool created = false;
    bool enabled = false;
    bool started = false;
    bool destroyed = false;
  };
  std::map<std::string, State> states;
  std::vector<std::string> problems;
  auto fail = [&](const Event& event, const std::string& why) {
    problems.push_back(event.label + ":" + NameOf(event.hook) + " " + why);
  };
  for (const Event& event : journal) {
    State& state = states[event.label];
    // Anything after OnDestroyed is one problem per event, and the other checks are skipped so it
    // isn't reported twice.
    if (state.destroyed) {
      fail(event, "after destroyed");
      continue;
    }
    switch (event.hook) {
      case Hook::Create:
        if (state.created) fail(event, "twice");
        state.created = true;
        break;
      case Hook::Enabled:
        if (!state.created) fail(event, "before create");
        // Create, enabled, enabled is reported at its third event; create, enabled, disabled,
        // enabled passes.
        if (state.enabled) fail(event, "twice without disabled between");
        state.enabled = true;
        break;
      case Hook::Disabled:
        if (!state.enabled) fail(event, "without enabled");
        state.enabled = false;
        break;
      case Hook::FirstFrame:
        // Disabling doesn't reset started, so a second first frame is wrong even after a
        // reactivation.
        if (state.started) fail(event, "twice");
        if (!state.enabled) fail(event, "while not enabled");
        state.started = true;
        break;
      case Hook::Frame:
      case Hook::LateFrame:
      case Hook::PhysicsStep:
        // Either flag missing is a fault: frame hooks need an OnEnabled still in force and a first
        // frame already had.
        if (!state.enabled || !state.started) fail(event, "while not enabled or before first frame");
        break;
      case Hook::Destroyed:
        if (!state.created) fail(event, "before create");
        if (state.enabled) fail(event, "while still enabled");
        state.destroyed = true;
        break;
      case Hook::Routine:
      case Hook::Delayed:
        // Being enabled isn't asked for here. Whether the component was inert can't be read from
        // the journal, so Note checks that as it happens.
        if (!state.created) fail(event, "before create");
        break;
    }
  }
  // Valid only for a finished journal: the caller must have unloaded the last scene, or components
  // still alive would be reported.
  for (const auto& [label, state] : states) {
    if (state.created && !state.destroyed) {
      problems.push_back(label + " was never destroyed");
    }
  }
  return problems;
}

// Listed before EngineTest among the bases, so probes destroyed with the engine can still write to
// the table.
struct TableHolder {
  Table table;
};

class HookMutationTest : public TableHolder,
                         public testing::EngineTest,
                         public ::testing::WithParamInterface<std::tuple<Hook, std::size_t>> {
 protected:
  void SetUp() override {
    // Must be set before the first probe is made, as AddProbe reads the table from here.
    currentTable = &table;
    table.actAt = std::get<0>(GetParam());
    table.act = Mutations()[std::get<1>(GetParam())].act;
    engine.RegisterScene("Other", [](Scene&) {});
    engine.RegisterScene("Empty", [](Scene&) {});
    // Runs inside LoadScene. The order of the calls places elder before self and sibling after it,
    // so a change can reach both a component whose turn has passed and one still to come.
    engine.RegisterScene("Table", [this](Scene&) {
      SceneObject& parent = engine.CreateObject("parent");
      SceneObject& elder = parent.CreateChild("elder");
      SceneObject& self = parent.CreateChild("self");
      SceneObject& sibling = parent.CreateChild("sibling");
      SceneObject& cousin = engine.CreateObject("cousin");
      cast_ = std::make_unique<Cast>(Cast{engine, parent, elder, self, sibling, cousin});
      // Set before any probe is added, so even self's OnCreate finds the cast and can make the
      // change.
      table.cast = cast_.get();
      for (SceneObject* object : {&parent, &elder, &self, &sibling, &cousin}) {
        // The object's name becomes the label, which is how the probe on "self" knows that it is
        // the one to act.
        AddProbe(*object, object->Name());
      }
    });
  }
  // The table goes with the fixture, so the pointer must not outlast the test.
  void TearDown() override { currentTable = nullptr; }

  // The life of the little scene: frames with physics steps, a deactivation and reactivation of the
  // parent, the parent's destruction, and finally a scene load that takes whatever is left.
  void PlayTheScene() {
    engine.LoadScene("Table");
    // Three frames cover the first frame, the frame, late and physics hooks, routine steps and the
    // delayed call.
    RunFrames(3, 0.02f);
    // The change may have destroyed the parent by now, so it is asked for again before each use.
    // If it is still there, toggling it brings the Disabled hook.
    if (SceneObject* parent = cast_->parent.Get()) {
      parent->SetActive(false);
      parent->SetActive(true);
    }
    RunFrames(3, 0.02f);
    if (SceneObject* parent = cast_->parent.Get()) {
      engine.Destroy(*parent);
    }
    RunFrames(2, 0.02f);
    engine.LoadScene("Empty");
    RunFrames(2, 0.02f);  // a load the last hooks asked for happens here
    // Unloads whatever the previous frames left or loaded, so that every created probe has had its
    // OnDestroyed before the journal is checked.
    engine.LoadScene("Empty");
  }

  std::unique_ptr<Cast> cast_;
};

TEST_P(HookMutationTest, HooksKeepTheirRules) {
  PlayTheScene();
  // Without this, a hook that never came would let the remaining checks pass with nothing tested.
  EXPECT_TRUE(table.acted) << "the hook never ran";
  EXPECT_EQ(table.violations, std::vector<std::string>{});
  EXPECT_EQ(CheckRules(table.journal), std::vector<std::string>{});
  if (std::string(Mutations()[std::get<1>(GetParam())].name) == "Throw") {
    // The exception ends in the log and doesn't leave the engine, so the rest of the scene could
    // be played.
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "thrown by a hook"));
  }
  if (std::string(Mutations()[std::get<1>(GetParam())].name) == "ReparentParentUnderSelf") {
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetParent refused: self lies below parent"));
  }
}

// Every hook is paired with every change: 10 hooks and 25 changes make 250 tests.
INSTANTIATE_TEST_SUITE_P(EveryHook, HookMutationTest,
                         ::testing::Combine(::testing::ValuesIn(kHooks),
                                            ::testing::Range<std::size_t>(0, Mutations().size())),
                         [](const ::testing::TestParamInfo<std::tuple<Hook, std::size_t>>& info) {
                           std::string hook = NameOf(std::get<0>(info.param));
                           // Gives names such as Frame_DestroySelf, made of letters and an
                           // underscore as GoogleTest requires.
                           hook[0] = static_cast<char>(std::toupper(hook[0]));
                           return hook + "_" + Mutations()[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace jg
