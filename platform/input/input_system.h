#pragma once
// InputSystem: plugs an input source into the frame. At input time it clears the previous frame's
// presses and releases and lets the source fill in the new ones, so game code reading Input during
// the frame sees one consistent picture. While a finger is down the pointer position follows the
// primary touch (the first of the touch list), as it does on a phone.

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/input/input_source.h"

namespace jg {

class InputSystem : public EngineSystem {
 public:
  // Without a source every frame has no input. Starts from a blank state: nothing held from an
  // earlier engine carries into this one.
  explicit InputSystem(std::unique_ptr<InputSource> source = nullptr);

  void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* Source() const { return source_.get(); }

  void PollInput() override;

 private:
  std::unique_ptr<InputSource> source_;
};

}  // namespace jg
