#pragma once
// Test helpers: a component that writes down what game code sees through Input in every frame, and
// readable printing of touches for failure messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace jg {

inline const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

inline void PrintTo(const Touch& touch, std::ostream* out) {
  *out << "{finger " << touch.fingerId << " " << PhaseName(touch.phase) << " at (" << touch.position.x << ", "
       << touch.position.y << ")}";
}

inline void PrintTo(const Vector2& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

// The mouse as game code reads it in one frame.
struct MouseSeen {
  bool pressed = false;
  bool held = false;
  bool released = false;
  Vector2 position;

  bool operator==(const MouseSeen&) const = default;
};

inline void PrintTo(const MouseSeen& mouse, std::ostream* out) {
  *out << "{pressed " << mouse.pressed << ", held " << mouse.held << ", released " << mouse.released << ", at ("
       << mouse.position.x << ", " << mouse.position.y << ")}";
}

class InputProbe : public Component {
 public:
  void OnFrame() override {
    const std::int64_t frame = Time::FrameCount();
    std::vector<Touch>& seen = touches[frame];
    for (int i = 0; i < Input::TouchCount(); ++i) {
      seen.push_back(Input::GetTouch(i));
    }
    mouse[frame] = {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::MousePosition().XY()};
  }

  std::map<std::int64_t, std::vector<Touch>> touches;
  std::map<std::int64_t, MouseSeen> mouse;
};

}  // namespace jg
