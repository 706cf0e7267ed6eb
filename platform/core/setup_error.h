#pragma once
// Errors that stop a component's first-frame set-up. The engine logs them as exception entries with
// their fixed message and leaves the component inert; play goes on.

#include <stdexcept>
#include <string>

namespace jg {

class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissingComponentError : public SetupError {
 public:
  using SetupError::SetupError;
};

class MissingFieldError : public SetupError {
 public:
  using SetupError::SetupError;
};

}  // namespace jg
