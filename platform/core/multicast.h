#pragma once
// Multicast<Args...>: an ordered list of subscribers raised together.
//
// - Subscribers run in the order they were added; the same handler may be added more than once.
// - Remove() takes away one matching entry (the most recently added one), as a delegate list would.
// - A raise calls the list as it stood when the raise began: handlers added during the raise wait for
//   the next one, handlers removed during the raise still get this one.
// - A subscriber whose owner (a component or scene object) is gone is skipped, never called.
// - A handler that throws is logged as an exception and the raise goes on with the next one.

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/core/game_code_guard.h"
#include "platform/core/scoped_count.h"
#include "platform/core/lifetime.h"

namespace jg {

// Identifies a lambda subscription so that it can be removed again.
using SubscriptionId = std::uint64_t;

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;

  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Entry entry = MakeEntry(owner, method);
    entry.handler = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
    Push(std::move(entry));
  }

  template <class C>
  void Remove(C* owner, void (C::*method)(Args...)) {
    RemoveLastMatching(MakeEntry(owner, method).key);
  }

  // A free handler; pass the owner's lifetime when the lambda captures a scene thing.
  SubscriptionId Add(Handler handler, LifetimeToken ownerLifetime = nullptr) {
    Entry entry;
    entry.key.id = ++nextId_;
    entry.lifetime = std::move(ownerLifetime);
    entry.handler = std::move(handler);
    const SubscriptionId id = entry.key.id;
    Push(std::move(entry));
    return id;
  }

  void Remove(SubscriptionId id) {
    Key key;
    key.id = id;
    RemoveLastMatching(key);
  }

  void Raise(Args... args) {
    const std::uint64_t raiseStamp = ++stamp_;
    {
      const ScopedCount raising(raiseDepth_);
      // Entries is a deque: handlers that add subscribers never move the entries being walked.
      const std::size_t count = entries_.size();
      for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (entry.addedAt < raiseStamp && entry.removedAt > raiseStamp && IsOwnerAlive(entry)) {
          GuardGameCode([&] { entry.handler(args...); });  // a handler never throws out of here
        }
      }
    }
    Compact();
  }

  void Clear() {
    for (Entry& entry : entries_) {
      MarkRemoved(entry);
    }
    Compact();
  }

  // Live subscribers, the ones a raise started now would call.
  std::size_t Count() const {
    std::size_t live = 0;
    for (const Entry& entry : entries_) {
      live += (entry.removedAt == kNever && IsOwnerAlive(entry)) ? 1 : 0;
    }
    return live;
  }
  bool Empty() const { return Count() == 0; }
  // Entries held, removed ones that are not dropped yet included.
  std::size_t StoredCount() const { return entries_.size(); }

 private:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
  struct Dummy {};
  using MethodBytes = std::array<unsigned char, sizeof(void (Dummy::*)())>;

  struct Key {
    const void* owner = nullptr;
    MethodBytes method{};
    SubscriptionId id = 0;
    bool operator==(const Key&) const = default;
  };

  struct Entry {
    Key key;
    LifetimeToken lifetime;
    Handler handler;
    std::uint64_t addedAt = 0;
    std::uint64_t removedAt = kNever;
  };

  template <class C>
  static Entry MakeEntry(C* owner, void (C::*method)(Args...)) {
    static_assert(sizeof(method) == sizeof(MethodBytes), "member function pointers must fit the key");
    Entry entry;
    entry.key.owner = owner;
    std::memcpy(entry.key.method.data(), &method, sizeof(method));
    if constexpr (requires { owner->LifeToken(); }) {
      entry.lifetime = owner->LifeToken();
    }
    return entry;
  }

  static bool IsOwnerAlive(const Entry& entry) { return !entry.lifetime || entry.lifetime->alive; }

  void Push(Entry entry) {
    entry.addedAt = ++stamp_;
    entries_.push_back(std::move(entry));
  }

  void MarkRemoved(Entry& entry) {
    if (entry.removedAt == kNever) {
      entry.removedAt = ++stamp_;
    }
  }

  void RemoveLastMatching(const Key& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->removedAt == kNever && it->key == key) {
        MarkRemoved(*it);
        break;
      }
    }
    Compact();
  }

  // Dropping entries would shift the indexes a raise in progress is walking, so wait until none is.
  void Compact() {
    if (raiseDepth_ != 0) {
      return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.removedAt != kNever || !IsOwnerAlive(entry); });
  }

  std::deque<Entry> entries_;
  std::uint64_t stamp_ = 0;
  SubscriptionId nextId_ = 0;
  int raiseDepth_ = 0;
};

}  // namespace jg
