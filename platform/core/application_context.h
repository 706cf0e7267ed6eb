#pragma once
// ApplicationContext: the one owner of the state a process shares through static facades (Input,
// Screen, PlayerPrefs, Device, Analytics, the attribution SDK, the log, the animators' order and the
// class-wide values of the game). A facade keeps its state in a struct of its own and asks the current
// context for it; the context makes that struct, default-initialised, the first time it is asked.
//
// The application makes one context for its run. A test makes its own, and that is the whole reset:
// every facade then reads its state as a fresh process would. Contexts nest; the one made last is
// current until it ends, and the one before it is current again. Without any (a tool, a plain unit
// test) the facades share the process's own context, which lives until the process exits.
//
// The class-wide values of the game's classes stay plain static members, as the game reads them; each
// is registered once (ClassWideValues, below) and a new context starts it from the value it had when
// the program started, giving back the value of the context before it when it ends.
//
// The state belongs to the main thread, as the facades always did.

#include <cstddef>
#include <memory>
#include <vector>

namespace jg {

class ApplicationContext {
 public:
  ApplicationContext();
  ~ApplicationContext();
  ApplicationContext(const ApplicationContext&) = delete;
  ApplicationContext& operator=(const ApplicationContext&) = delete;

  static ApplicationContext& Current();

  // The current context's T.
  template <class T>
  static T& State() {
    return Current().Get<T>();
  }

  // Registers a class-wide value; `variable` must live for the process (a static member).
  template <class T>
  static void AddClassWide(T& variable) {
    Registry().push_back(std::make_unique<ClassWideEntry<T>>(variable));
  }

  template <class T>
  T& Get() {
    const std::size_t index = IndexOf<T>();
    if (index >= slots_.size() || slots_[index] == nullptr) {
      return static_cast<Holder<T>&>(Make(index, std::make_unique<Holder<T>>())).value;
    }
    return static_cast<Holder<T>&>(*slots_[index]).value;
  }

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Holder : Slot {
    T value{};
  };

  // A class-wide variable and the value it started the program with.
  struct ClassWide {
    virtual ~ClassWide() = default;
    // Takes the variable's value out (to give back later) and puts the starting value in.
    virtual std::unique_ptr<Slot> Restart() = 0;
    virtual void GiveBack(Slot& taken) = 0;
  };
  template <class T>
  struct ClassWideEntry : ClassWide {
    explicit ClassWideEntry(T& variable) : variable(variable), initial(variable) {}
    std::unique_ptr<Slot> Restart() override {
      auto taken = std::make_unique<Holder<T>>();
      taken->value = std::move(variable);
      variable = initial;
      return taken;
    }
    void GiveBack(Slot& taken) override { variable = std::move(static_cast<Holder<T>&>(taken).value); }
    T& variable;
    const T initial;
  };
  static std::vector<std::unique_ptr<ClassWide>>& Registry();

  struct ProcessOwn {};
  explicit ApplicationContext(ProcessOwn);

  // One index per state type, handed out on first use, the same in every context.
  static std::size_t NextIndex();
  template <class T>
  static std::size_t IndexOf() {
    static const std::size_t index = NextIndex();
    return index;
  }

  Slot& Make(std::size_t index, std::unique_ptr<Slot> slot);

  std::vector<std::unique_ptr<Slot>> slots_;
  // The order the states were made in; they end in the reverse order, as members of a class would.
  std::vector<std::size_t> made_;
  // The class-wide values of the context before this one, in registry order.
  std::vector<std::unique_ptr<Slot>> outerClassWide_;
  ApplicationContext* previous_ = nullptr;
};

// Registers class-wide values with the application context where they are defined:
//   const ClassWideValues remoteConfValues(RemoteConf::InterFreq, RemoteConf::Drag);
class ClassWideValues {
 public:
  template <class... T>
  explicit ClassWideValues(T&... variables) {
    (ApplicationContext::AddClassWide(variables), ...);
  }
};

}  // namespace jg
