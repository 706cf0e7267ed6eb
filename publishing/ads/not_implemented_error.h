#pragma once
// Raised by the operations that only the mediation adapters implement.

#include <stdexcept>
#include <string>

namespace jg {

class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& operation) : std::logic_error(operation + " is not implemented") {}
};

}  // namespace jg
