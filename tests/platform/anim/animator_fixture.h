#pragma once
// Shared pieces of the animation tests: an engine with the AnimationSystem, a journal that event
// handlers and state hooks write to, and small components to point clips at.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/bind_call.h"
#include "platform/core/tintable.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

using Journal = std::vector<std::string>;

// The journal must outlive the engine, whose teardown still runs component hooks.
struct JournalHolder {
  Journal journal;
};

class AnimatorTest : public JournalHolder, public EngineTest {
 protected:
  // Exact in binary, so clip times land exactly on keys and events.
  static constexpr float kStep = 0.125f;

  AnimatorTest() { engine.AddSystem<AnimationSystem>(); }

  void Step(int frames = 1) { RunFrames(frames, kStep); }
};

// An event target: writes what it is told into the journal.
class Notebook : public Component {
 public:
  explicit Notebook(Journal& journal) : journal_(journal) {}
  void Note(const std::string& text) { journal_.push_back(text); }

 private:
  Journal& journal_;
};

// Notes the states it hears entered and left.
class HookRecorder : public StateBehaviour {
 public:
  HookRecorder(Journal& journal, std::string state) : journal_(journal), state_(std::move(state)) {}
  void OnStateEnter(Animator&) override { journal_.push_back("enter " + state_); }
  void OnStateExit(Animator&) override { journal_.push_back("exit " + state_); }

 private:
  Journal& journal_;
  std::string state_;
};

// The smallest thing a colour track can drive.
class TintProbe : public Component, public Tintable {
 public:
  Color Tint() const override { return tint; }
  void SetTint(Color color) override { tint = color; }
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

inline AnimationClip MakeClip(float duration, bool loop) {
  AnimationClip clip;
  clip.duration = duration;
  clip.loop = loop;
  return clip;
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
  const Vector3 gap = actual - expected;
  if (std::abs(gap.x) < 1e-4f && std::abs(gap.y) < 1e-4f && std::abs(gap.z) < 1e-4f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(Color actual, Color expected) {
  const float gaps[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
  for (const float gap : gaps) {
    if (std::abs(gap) >= 1e-4f) {
      return ::testing::AssertionFailure()
             << "rgba(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not rgba("
             << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace jg::testing
