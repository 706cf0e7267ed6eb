#include "platform/input/input_system.h"

#include "platform/core/engine.h"

namespace jg {

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)) {
  Input::State() = InputState{};
}

void InputSystem::PollInput() {
  InputState& state = Input::State();
  state.BeginFrame();
  if (source_) {
    source_->Fill(state, Engine::Current().FrameCount());
  }
  // On a touch screen the pointer is the primary touch: UI hit tests read it there.
  if (!state.touches.empty()) {
    state.mousePosition = state.touches.front().position;
  }
}

}  // namespace jg
